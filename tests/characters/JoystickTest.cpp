#include <gtest/gtest.h>

#include "characters/Joystick.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace {

using game::Joystick;
using platform::PointerEventData;
using platform::Vec2;

struct JoystickFixture : ::testing::Test {
  platform::Engine engine;
  Joystick* stick = nullptr;
  platform::RectTransform* root = nullptr;
  platform::RectTransform* knob = nullptr;
  int clicks = 0, downs = 0, endDrags = 0;

  void SetUp() override {
    platform::Scene& scene = engine.scene();
    root = platform::CreateUIObject(scene, "Canvas", nullptr);
    root->SetLocalScale(platform::Vec3(0.5f, 0.5f, 1.0f));  // 1 canvas unit = 0.5 screen pixel
    knob = platform::CreateUIObject(scene, "Knob", root);
    stick = platform::CreateUIObject(scene, "Joystick", root)->gameObject().AddComponent<Joystick>();
    stick->canvasScaler = root;
    stick->tapStickRect = knob;
    stick->maxRange = 100.0f;
    stick->onPointerClick.AddListener([this] { ++clicks; });
    stick->onPointerDown.AddListener([this] { ++downs; });
    stick->onEndDrag.AddListener([this] { ++endDrags; });
    engine.Frame(1.0f / 60.0f);
  }
  static PointerEventData At(float x, float y, int finger = 0) {
    PointerEventData e;
    e.pointerId = finger;
    e.position = e.pressPosition = Vec2(x, y);
    return e;
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
};

TEST_F(JoystickFixture, ShortTapIsAClickOnUnscaledTime) {
  platform::Time::SetTimeScale(0.0f);  // a paused game still counts taps in real time
  stick->OnPointerDown(At(10, 10));
  // Five frames last about 0.083 s, short enough for a click even though scaled time stands still.
  Frames(5, 1.0f / 60.0f);
  stick->OnPointerUp(At(10, 10));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 1);

  stick->OnPointerDown(At(10, 10));
  Frames(7, 1.0f / 60.0f);  // 0.1166 s: no longer a click
  stick->OnPointerUp(At(10, 10));
  EXPECT_EQ(clicks, 1);
}

TEST_F(JoystickFixture, ADragNeverClicksAndIsClampedToMaxRange) {
  stick->OnPointerDown(At(100, 100));
  stick->OnBeginDrag(At(100, 100));
  stick->OnDrag(At(100 + 1000, 100));  // 2000 canvas units to the right
  EXPECT_FLOAT_EQ(stick->value.x, 1.0f);
  EXPECT_FLOAT_EQ(stick->valueMagnitude, 1.0f);
  // The drag start is kept in canvas units: 100 pixels / 0.5 = 200 on both axes.
  EXPECT_EQ(stick->beginDragPosition, Vec2(200, 200));
  // The knob stops maxRange away from the drag start, at 200 + 100 = 300.
  EXPECT_EQ(knob->anchoredPosition(), Vec2(300, 200));
  stick->OnDrag(At(100, 125));  // 50 canvas units up
  // The offset is taken from the drag start, not from the previous event: 50 / 100 = 0.5.
  EXPECT_NEAR(stick->value.y, 0.5f, 1e-6f);
  stick->OnEndDrag(At(100, 125));
  EXPECT_EQ(stick->value, Vec2(0.0f));
  stick->OnPointerUp(At(100, 125));
  EXPECT_EQ(clicks, 0);
}

// A flick: the drag passes its threshold far from where the finger went down.
TEST_F(JoystickFixture, TheStickAppearsWhereTheFingerWentDownAndAFlickSteersAtOnce) {
  stick->OnPointerDown(At(100, 100));
  PointerEventData flick = At(130, 100);
  flick.pressPosition = Vec2(100, 100);
  int drags = 0;
  stick->onDrag.AddListener([&] { ++drags; });
  stick->OnBeginDrag(flick);
  EXPECT_EQ(stick->beginDragPosition, Vec2(200, 200));
  EXPECT_NEAR(stick->value.x, 0.6f, 1e-6f);  // 60 canvas units of the 100 range
  EXPECT_EQ(knob->anchoredPosition(), Vec2(260, 200));
  EXPECT_EQ(drags, 1);
}

TEST_F(JoystickFixture, DisablingDuringAPressOrDragFinishesIt) {
  stick->OnPointerDown(At(10, 10));
  stick->SetEnabled(false);
  // Disabling ends the press like a release, and with no frame in between it is short enough to
  // click.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(stick->isPointerDown);

  stick->SetEnabled(true);
  stick->OnPointerDown(At(10, 10));
  stick->OnBeginDrag(At(10, 10));
  stick->OnDrag(At(30, 10));
  stick->gameObject().SetActive(false);
  EXPECT_EQ(clicks, 1);  // it dragged: no click
  EXPECT_EQ(endDrags, 1);
  EXPECT_EQ(stick->value, Vec2(0.0f));
}

TEST_F(JoystickFixture, TheFingerThatBeganTheDragSteersWhileOthersTouchTheStick) {
  stick->OnPointerDown(At(100, 100, 1));
  stick->OnBeginDrag(At(100, 100, 1));
  stick->OnDrag(At(150, 100, 1));  // half range to the right
  // A second finger lands elsewhere on the stick and drags: the stick stays where it was.
  stick->OnPointerDown(At(400, 300, 2));
  stick->OnBeginDrag(At(400, 300, 2));
  stick->OnDrag(At(400, 200, 2));
  EXPECT_EQ(stick->beginDragPosition, Vec2(200, 200));
  EXPECT_NEAR(stick->value.x, 1.0f, 1e-6f);
  EXPECT_NEAR(stick->value.y, 0.0f, 1e-6f);
  // It lifts: the first finger still steers.
  stick->OnEndDrag(At(400, 200, 2));
  stick->OnPointerUp(At(400, 200, 2));
  EXPECT_TRUE(stick->isDrag);
  EXPECT_TRUE(stick->isPointerDown);
  stick->OnDrag(At(100, 125, 1));
  EXPECT_NEAR(stick->value.y, 0.5f, 1e-6f);
  EXPECT_EQ(endDrags, 0);
  EXPECT_EQ(clicks, 0);
  stick->OnEndDrag(At(100, 125, 1));
  stick->OnPointerUp(At(100, 125, 1));
  EXPECT_EQ(endDrags, 1);
  EXPECT_FALSE(stick->isPointerDown);
  EXPECT_EQ(stick->value, Vec2(0.0f));
}

TEST_F(JoystickFixture, ATapOfAnotherFingerWhileSteeringIsAClick) {
  stick->OnPointerDown(At(100, 100, 1));
  stick->OnBeginDrag(At(100, 100, 1));
  Frames(30, 1.0f / 60.0f);  // the steering finger has been down for half a second
  stick->OnPointerDown(At(300, 300, 2));
  Frames(3, 1.0f / 60.0f);
  stick->OnPointerUp(At(300, 300, 2));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 2);
  EXPECT_TRUE(stick->isDrag);
  // A slow second touch is no tap, and the steering finger's release never clicks.
  stick->OnPointerDown(At(300, 300, 2));
  Frames(10, 1.0f / 60.0f);
  stick->OnPointerUp(At(300, 300, 2));
  stick->OnEndDrag(At(100, 100, 1));
  stick->OnPointerUp(At(100, 100, 1));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
