/*
 * Checks how a panel slides between template rectangles and in which order its events fire. The
 * panel starts hidden, exactly on the hide template, and four listeners append to the shared log.
 * The tests call Show or Hide, step frames and compare the panel with a template and the log with
 * the expected order. A slide takes its first step inside the call itself, so poses and events are
 * also checked before any frame has run.
 */
#include <gtest/gtest.h>

#include <utility>

#include "FrontendFixture.h"
#include "frontend/AnimationRect.h"
#include "frontend/RectTransformLerp.h"
#include "platform/core/GameObject.h"

using game::RectTransformLerp;
using platform::AnimationCurve;
using platform::RectTransform;
using platform::Vec2;
using platform::Vec3;

class RectTransformLerpTest : public FrontendFixture {
 protected:
  // The base SetUp has to run first, because Rect hangs its rectangles under the root created
  // there.
  void SetUp() override {
    FrontendFixture::SetUp();
    showPos = Rect("ShowPos", {0.5f, 0.5f}, {0, 0});
    hidePos = Rect("HidePos", {0.5f, 0.0f}, {0, -300}, {100, 50});
    extraPos = Rect("ExtraPos", {1.0f, 0.5f}, {400, 0});
    // Only the hide template is scaled, while the panel keeps scale 1. That makes it visible
    // whether a slide touches the scale.
    hidePos->SetLocalScale(Vec3(0.5f));
    panel = Rect("Panel", {0.5f, 0.0f}, {0, -300}, {100, 50});
    lerp = panel->gameObject().AddComponent<RectTransformLerp>();
    lerp->rectTransform = panel;
    lerp->showPos = showPos;
    lerp->hidePos = hidePos;
    // Pose 0 has its own time of 0.5 s, half the default slide time, so the tests can tell which
    // of the two was used.
    lerp->additionalPositions = {{extraPos, 0.5f}};
    lerp->showCurve = lerp->hideCurve = AnimationCurve::Linear(0, 0, 1, 1);
    lerp->hide = true;  // stored hidden, posed at hidePos
    lerp->onShowLerpStarted.AddListener([this] { log.push_back("showStarted"); });
    lerp->onShowLerpEnded.AddListener([this] { log.push_back("showEnded"); });
    lerp->onHideLerpStarted.AddListener([this] { log.push_back("hideStarted"); });
    lerp->onHideLerpEnded.AddListener([this] { log.push_back("hideEnded"); });
  }
  // Offsets written last settle the corners; the rectangle's own float round trip may
  // leave a last-bit difference in the derived size.
  static void ExpectPose(const RectTransform* r, const RectTransform* pose, const char* what) {
    // Failure texts carry both the caller's label and the field name, since one test compares
    // several poses.
    auto near = [&](Vec2 a, Vec2 b, const char* field) {
      EXPECT_NEAR(a.x, b.x, 1e-3f) << what << " " << field;
      EXPECT_NEAR(a.y, b.y, 1e-3f) << what << " " << field;
    };
    near(r->anchorMin(), pose->anchorMin(), "anchorMin");
    near(r->anchorMax(), pose->anchorMax(), "anchorMax");
    near(r->pivot(), pose->pivot(), "pivot");
    near(r->anchoredPosition(), pose->anchoredPosition(), "anchoredPosition");
    near(r->sizeDelta(), pose->sizeDelta(), "sizeDelta");
  }
  using Log = std::vector<std::string>;
  RectTransform *showPos = nullptr, *hidePos = nullptr, *extraPos = nullptr, *panel = nullptr;
  RectTransformLerp* lerp = nullptr;
};

TEST_F(RectTransformLerpTest, SlidesOverItsTimeOnUnscaledTimeAndLandsExactlyOnTheTemplate) {
  platform::Time::SetTimeScale(0.0f);  // paused game: panels still slide
  lerp->Show();
  EXPECT_FALSE(lerp->hide);
  EXPECT_EQ(log, Log({"showStarted"}));
  EXPECT_EQ(panel->anchoredPosition(), hidePos->anchoredPosition()) << "first step at once, at the curve's start";
  // Half of the 1 s slide: the anchor's y goes from 0 to 0.5, so 0.25 is expected. One frame moves
  // it by about 0.008, and the tolerance covers two.
  Step(30);
  EXPECT_NEAR(panel->anchorMin().y, 0.25f, 0.02f);
  EXPECT_EQ(log, Log({"showStarted"}));
  // This makes 61 frames rather than 60, because the sum of sixty float steps may fall just short
  // of 1 s.
  Step(31);
  EXPECT_EQ(log, Log({"showStarted", "showEnded"}));
  ExpectPose(panel, showPos, "after show");
  EXPECT_EQ(panel->localScale(), Vec3(1.0f)) << "lerpScale off: the scale is never touched";

  lerp->Hide();
  Step(70);
  EXPECT_EQ(log, Log({"showStarted", "showEnded", "hideStarted", "hideEnded"}));
  ExpectPose(panel, hidePos, "after hide");
  // The hide template has scale 0.5, so a panel still at 1 proves that the scale was left alone.
  EXPECT_EQ(panel->localScale(), Vec3(1.0f));
}

TEST_F(RectTransformLerpTest, RepeatedShowOrHideIsIgnored) {
  lerp->Hide();  // already hidden
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(lerp->hide);
  lerp->Show();
  Step(10);
  const Vec2 midway = panel->anchoredPosition();
  lerp->Show();  // already showing: no restart, no event
  // An accepted indexed show would put the panel on extraPos at once, so the unchanged position
  // below proves the call did nothing.
  lerp->Show(0);
  EXPECT_EQ(log, Log({"showStarted"}));
  EXPECT_EQ(panel->anchoredPosition(), midway);
}

TEST_F(RectTransformLerpTest, HideDuringShowStartsFromShowPosAndTheShowNeverEnds) {
  lerp->Show();
  Step(20);
  // A third of the way in, the panel does not turn back from where it is: it jumps to showPos and
  // slides from there.
  lerp->Hide();
  ExpectPose(panel, showPos, "hide starts from its own from-template");
  // Two seconds are longer than either slide, so a show still running would have logged its end by
  // now.
  Step(120);
  EXPECT_EQ(log, Log({"showStarted", "hideStarted", "hideEnded"}));
  ExpectPose(panel, hidePos, "end of hide");
}

TEST_F(RectTransformLerpTest, ZeroDurationEndsInsideTheCallBeforeTheStartedEvent) {
  lerp->showTime = 0.0f;
  lerp->hideTime = -1.0f;
  // With no time to fill, the first step inside the call is also the last. The end event is
  // therefore logged before Show gets to the started event.
  lerp->Show();
  ExpectPose(panel, showPos, "zero-time show");
  EXPECT_EQ(log, Log({"showEnded", "showStarted"}));
  log.clear();
  lerp->Hide();
  ExpectPose(panel, hidePos, "negative-time hide");
  EXPECT_EQ(log, Log({"hideEnded", "hideStarted"}));

  // An end listener that slides straight back keeps control of the new slide: the next
  // hide stops it, and no stray show finishes behind the hide's back.
  bool bounce = true;
  lerp->showTime = 0.5f;
  lerp->onHideLerpEnded.AddListener([&] {
    // exchange returns the old flag and clears it, so only the first hide bounces. Without that,
    // the later hide would be turned into a show as well.
    if (std::exchange(bounce, false)) lerp->Show();
  });
  lerp->Show();
  // hideTime is still −1, so the hide ends inside this call and its listener starts a 0.5 s show
  // before the call returns.
  lerp->Hide();
  EXPECT_FALSE(lerp->hide);
  lerp->hideTime = 1.0f;
  // Two frames leave the bounced show far from finished when the next hide arrives.
  Step(2);
  log.clear();
  lerp->Hide();
  // Long enough for the 1 s hide and for the rest of the 0.5 s show, so a show that was not
  // stopped would appear in the log.
  Step(70);
  EXPECT_EQ(log, Log({"hideStarted", "hideEnded"}));
  ExpectPose(panel, hidePos, "hidden after the bounce");
}

TEST_F(RectTransformLerpTest, CurveValuesAreClampedAndTheLastFrameIsExact) {
  // Overshoots to 1.5 in the middle and dips to -0.5 early.
  lerp->showCurve = AnimationCurve({{0, 0, 0, 0}, {0.2f, -0.5f, 0, 0}, {0.6f, 1.5f, 0, 0}, {1, 0.7f, 0, 0}});
  float lo = 1e9f, hi = -1e9f;
  lerp->Show();
  // Each pass reads before it steps, so the pose set inside Show is included, and the loop stops
  // before the final frame. Unclamped, the curve would carry y from −450 (−0.5) to 150 (1.5)
  // instead of −300 to 0.
  for (int i = 0; i < 59; ++i) {
    lo = std::min(lo, panel->anchoredPosition().y);
    hi = std::max(hi, panel->anchoredPosition().y);
    Step();
  }
  EXPECT_FLOAT_EQ(lo, hidePos->anchoredPosition().y);
  EXPECT_FLOAT_EQ(hi, showPos->anchoredPosition().y);
  Step(2);
  // Following the curve's last value of 0.7 would leave the panel at y = −90.
  ExpectPose(panel, showPos, "the curve ends at 0.7 but the pose is exact");
}

TEST_F(RectTransformLerpTest, LerpScaleInterpolatesTheTemplatesScales) {
  lerp->lerpScale = true;
  lerp->Show();
  // The scale jumps from the panel's own 1 to the hide template's 0.5 in the first step, then
  // rises to 0.75 halfway.
  EXPECT_FLOAT_EQ(panel->localScale().x, 0.5f);
  Step(30);
  EXPECT_NEAR(panel->localScale().x, 0.75f, 0.01f);
  Step(40);
  EXPECT_EQ(panel->localScale(), Vec3(1.0f));
}

TEST_F(RectTransformLerpTest, IndexedFormsUseTheAdditionalPoseAndItsTime) {
  lerp->Show(0);
  EXPECT_EQ(panel->anchoredPosition(), extraPos->anchoredPosition()) << "starts from pose 0, not from hidePos";
  // One frame more than 0.5 s. At the default time the slide would be only half done.
  Step(31);
  EXPECT_EQ(log, Log({"showStarted", "showEnded"})) << "0.5 s, the pose's own time";
  lerp->Hide(0);
  Step(31);
  ExpectPose(panel, extraPos, "hidden to pose 0");
  lerp->Show(0);
  EXPECT_EQ(panel->anchoredPosition(), extraPos->anchoredPosition());
  lerp->Hide(7);  // outside the list: ignored
  EXPECT_FALSE(lerp->hide);
}

TEST_F(RectTransformLerpTest, ActivatesItsObjectAndAuthoringHelpersSnapWithoutEvents) {
  panel->gameObject().SetActive(false);
  lerp->Show();
  EXPECT_TRUE(panel->gameObject().activeInHierarchy());
  Step(70);
  log.clear();

  lerp->editor_Show();  // already shown: nothing
  lerp->editor_Idx = 0;
  lerp->editor_Hide();
  ExpectPose(panel, extraPos, "editor hide to pose 0");
  EXPECT_TRUE(lerp->hide);
  // editor_Idx is still 0, yet the panel lands on showPos: the index changes only where a hide
  // ends.
  lerp->editor_Show();
  ExpectPose(panel, showPos, "editor show");
  lerp->editor_Idx = -1;
  lerp->editor_Hide();
  ExpectPose(panel, hidePos, "editor hide to hidePos");
  EXPECT_TRUE(log.empty());

  panel->SetAnchoredPosition({12, 34});
  // The copy goes from the panel to the template. The panel has the hide size of 100 × 50 here, so
  // showPos must lose its own 200 × 100.
  lerp->RewriteShowPosition();
  EXPECT_EQ(showPos->anchoredPosition(), Vec2(12, 34));
  EXPECT_EQ(showPos->sizeDelta(), panel->sizeDelta());
  EXPECT_EQ(showPos->localScale(), Vec3(1.0f));
}

TEST(AnimationRect, NameIsPanelAndIndex) {
  platform::Engine engine;
  game::AnimationRect r;
  // With no rectangle set, name() must not follow the pointer and returns the word "null".
  EXPECT_EQ(r.name(), "null");
  platform::GameObject* go = engine.scene().CreateObject("Shop");
  r.rect = go->AddComponent<RectTransformLerp>();
  r.positionIndex = 2;
  EXPECT_EQ(r.name(), "Shop:2");
}
