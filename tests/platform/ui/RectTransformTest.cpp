#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using platform::RectTransform;
using platform::Vec2;
using platform::Vec3;

// A 400x200 root rectangle centred on the origin: its local space runs (-200,-100)..(200,100).
class RectTransformTest : public tmtest::EngineFixture {
 protected:
  RectTransformTest() {
    parent = platform::CreateUIObject(scene(), "Parent", nullptr);
    parent->Set(Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), Vec2(0.0f), Vec2(400.0f, 200.0f));
    child = platform::CreateUIObject(scene(), "Child", parent);
  }

  static void ExpectCorners(const RectTransform& rt, Vec2 min, Vec2 max) {
    const auto c = rt.worldCorners();
    EXPECT_NEAR(c[0].x, min.x, 1e-3f);
    EXPECT_NEAR(c[0].y, min.y, 1e-3f);
    EXPECT_NEAR(c[2].x, max.x, 1e-3f);
    EXPECT_NEAR(c[2].y, max.y, 1e-3f);
  }

  RectTransform* parent = nullptr;
  RectTransform* child = nullptr;
};

struct RectCase {
  std::string name;
  std::function<void(RectTransform&)> setup;
  Vec2 min, max;
};

TEST_F(RectTransformTest, CornersFollowTheRectangleModel) {
  const RectCase cases[] = {
      {"stretch fills the parent",
       [](RectTransform& r) {
         r.SetAnchorMin(Vec2(0.0f));
         r.SetAnchorMax(Vec2(1.0f));
         r.SetSizeDelta(Vec2(0.0f));
       },
       {-200, -100},
       {200, 100}},
      {"stretch with offsets insets each corner",
       [](RectTransform& r) {
         r.SetAnchorMin(Vec2(0.0f));
         r.SetAnchorMax(Vec2(1.0f));
         r.SetOffsetMin(Vec2(10, 20));
         r.SetOffsetMax(Vec2(-30, -40));
       },
       {-190, -80},
       {170, 60}},
      {"top-right corner anchor with a matching pivot",
       [](RectTransform& r) { r.Set(Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-10, -10), Vec2(50, 50)); },
       {140, 40},
       {190, 90}},
      {"bottom-left anchor, centre pivot",
       [](RectTransform& r) { r.Set(Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), Vec2(60, 30), Vec2(100, 40)); },
       {-190, -90},
       {-90, -50}},
      {"a pivot change moves the rectangle around the fixed pivot point",
       [](RectTransform& r) {
         r.SetSizeDelta(Vec2(100, 50));
         r.SetPivot(Vec2(0.0f));
         r.SetPivot(Vec2(1.0f));
       },
       {-100, -50},
       {0, 0}},
      {"offsets written after anchors settle the corners",
       [](RectTransform& r) {
         r.SetSizeDelta(Vec2(100, 100));
         r.SetAnchoredPosition(Vec2(77, 33));
         r.SetAnchorMax(Vec2(1.0f));
         r.SetAnchorMin(Vec2(0.0f));
         r.SetOffsetMax(Vec2(-20, -20));
         r.SetOffsetMin(Vec2(20, 20));
       },
       {-180, -80},
       {180, 80}},
      {"anchored position after size moves the pivot",
       [](RectTransform& r) {
         r.SetSizeDelta(Vec2(80, 40));
         r.SetAnchoredPosition(Vec2(30, 10));
       },
       {-10, -10},
       {70, 30}},
      {"horizontal stretch, fixed height",
       [](RectTransform& r) {
         r.Set(Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -5), Vec2(-40, 30));
       },
       {-180, 65},
       {180, 95}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* r = platform::CreateUIObject(scene(), c.name, parent);
    c.setup(*r);
    ExpectCorners(*r, c.min, c.max);
    EXPECT_NEAR(r->rect().width, c.max.x - c.min.x, 1e-3f);
    EXPECT_NEAR(r->rect().height, c.max.y - c.min.y, 1e-3f);
  }
}

// The panel slide writes pivot, anchored position, anchor max, anchor min, offset max,
// offset min: whatever came before, the last writes decide the corners.
TEST_F(RectTransformTest, SlideWriteOrderLandsOnTheWrittenAnchorsAndOffsets) {
  child->Set(Vec2(0.5f), Vec2(0.5f), Vec2(0.3f, 0.8f), Vec2(500, -300), Vec2(10, 10));
  child->SetPivot(Vec2(0.0f, 1.0f));
  child->SetAnchoredPosition(Vec2(-1000, 1000));
  child->SetAnchorMax(Vec2(0.75f, 1.0f));
  child->SetAnchorMin(Vec2(0.25f, 0.0f));
  child->SetOffsetMax(Vec2(5, -10));
  child->SetOffsetMin(Vec2(-5, 10));
  ExpectCorners(*child, Vec2(-100 - 5, -100 + 10), Vec2(100 + 5, 100 - 10));
  EXPECT_EQ(child->offsetMin(), Vec2(-5, 10));
  EXPECT_EQ(child->offsetMax(), Vec2(5, -10));
  EXPECT_EQ(child->pivot(), Vec2(0.0f, 1.0f));
  // The anchored position is what the pivot's place now gives: top-left corner (-105, 90)
  // relative to the anchors' point for that pivot (-100, 100).
  EXPECT_NEAR(child->anchoredPosition().x, -5.0f, 1e-4f);
  EXPECT_NEAR(child->anchoredPosition().y, -10.0f, 1e-4f);
}

TEST_F(RectTransformTest, TransformStaysConsistentAndChildrenFollowTheirParent) {
  child->Set(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(-20, -20));
  RectTransform* grandchild = platform::CreateUIObject(scene(), "Grandchild", child);
  grandchild->Set(Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(0.0f), Vec2(10, 10));
  EXPECT_EQ(Vec2(grandchild->transform().localPosition()), Vec2(190, 90));

  parent->SetSizeDelta(Vec2(600, 400));  // the stretched child and its corner child follow
  ExpectCorners(*child, Vec2(-290, -190), Vec2(290, 190));
  ExpectCorners(*grandchild, Vec2(280, 180), Vec2(290, 190));

  // Local scale and rotation are the Transform's and carry into world corners.
  parent->SetLocalScale(Vec3(2.0f, 2.0f, 1.0f));
  ExpectCorners(*grandchild, Vec2(560, 360), Vec2(580, 380));

  // Hit tests follow rotation: a 45° turn moves the corners onto the axes.
  child->SetLocalEulerAngles(Vec3(0, 0, 45));
  child->SetSizeDelta(Vec2(-500, -300));                  // a 100x100 square at the parent's centre (scaled by 2)
  EXPECT_FALSE(child->ContainsWorldPoint(Vec2(90, 90)));  // the unturned corner
  EXPECT_TRUE(child->ContainsWorldPoint(Vec2(0, 135)));   // the turned corner, 141 out
  EXPECT_FALSE(child->ContainsWorldPoint(Vec2(0, 150)));
  child->SetLocalEulerAngles(Vec3(0.0f));
  child->SetSizeDelta(Vec2(-20, -20));

  // Moving the Transform directly is read back as the anchored position.
  grandchild->transform().SetLocalPosition(Vec3(100, 50, 0));
  EXPECT_EQ(grandchild->anchoredPosition(), Vec2(-190, -140));
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenPoseOrTheLayoutValues) {
  RectTransform* other = platform::CreateUIObject(scene(), "Other", parent);
  other->Set(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(100, 100));  // lower-left quarter
  child->Set(Vec2(1.0f), Vec2(1.0f), Vec2(0.5f), Vec2(-50, -50), Vec2(20, 20));

  child->SetParent(other, true);
  ExpectCorners(*child, Vec2(140, 40), Vec2(160, 60));
  // Other's upper-right anchor is at world (-100, 0); the pivot stays at world (150, 50).
  EXPECT_EQ(child->anchoredPosition(), Vec2(250, 50));
  EXPECT_EQ(child->sizeDelta(), Vec2(20, 20));

  child->SetParent(parent, false);
  EXPECT_EQ(child->anchoredPosition(), Vec2(250, 50));
  ExpectCorners(*child, Vec2(440, 140), Vec2(460, 160));
}

}  // namespace
