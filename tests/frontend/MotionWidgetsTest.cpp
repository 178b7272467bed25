/*
 * Runs small visual components on real objects in a real engine and compares what they write with
 * figures worked out by hand. The tests build an object, add the component, fill its public
 * fields, step frames of 1/60 s and read back text, position, scale or rotation. Time scale tells
 * the clocks apart: 0 must not stop the pulsation, while 0.5 must halve the rotations. Screen size
 * and time scale are set through static calls, so they outlive the engine of one test and have to
 * be put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FrontendFixture.h"
#include "frontend/AutoRotate.h"
#include "frontend/BumpScript.h"
#include "frontend/TextAnimation.h"
#include "frontend/UIAutoRotate.h"
#include "frontend/UIPulsation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/ui/Text.h"

using namespace game;
using platform::AnimationCurve;
using platform::Vec2;
using platform::Vec3;

class MotionWidgetsTest : public FrontendFixture {};

TEST_F(MotionWidgetsTest, TextAnimationCyclesItsFramesAndStartsOver) {
  auto* label = Rect("Label", {0.5f, 0.5f}, {0, 0})->gameObject().AddComponent<platform::Text>();
  auto* anim = label->gameObject().AddComponent<TextAnimation>();
  anim->minimalText = "Searching";
  anim->animatedText = {".", "..", "..."};
  anim->speed = 1.0f;
  anim->textCom = label;
  std::vector<std::string> shown;
  // 75 frames cover three texts of about 20 frames and 15 frames of the next round. Only changes
  // are recorded, so four entries are expected; past about 80 frames a fifth would appear.
  for (int i = 0; i < 75; ++i) {
    Step();
    if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
  }
  EXPECT_EQ(shown, std::vector<std::string>({"Searching.", "Searching..", "Searching...", "Searching."}));
  // About a third of a second per frame: 20 frames of 1/60 s.
  anim->timer = 0.0f;
  int frames = 0;
  // This step already shows the first text, so the loop counts only the frames that follow it:
  // about 19 of the 20.
  Step();
  while (label->text == "Searching.") {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 19, 1);
}

TEST_F(MotionWidgetsTest, PulsationRestartsAtZeroAndItsMirrorStaysHalfACycleApart) {
  // Width and height differ so that a vertical offset taken from the height would show: 0.05 ×
  // 2000 is 100 at full swing, not the 50 expected below.
  platform::Screen::SetSize(1000, 2000);
  platform::RectTransform* rect = Rect("Pulse", {0.5f, 0.5f}, {10, 20});
  auto* lead = rect->gameObject().AddComponent<UIPulsation>();
  lead->rectTransform = rect;
  lead->setOriginalPosOnEnable = true;
  lead->animationCurveX = AnimationCurve::Linear(0, 0, 1, 1);
  lead->animationCurveY = AnimationCurve::Linear(0, 0, 1, 1);
  lead->scaleCurve = AnimationCurve::Linear(0, 0, 1, 1);
  lead->amplitudeX = 0.1f;
  lead->amplitudeY = 0.05f;
  lead->amplitudeScale = 0.5f;
  lead->amplitudeType = AmplitudeType::OnlyWidth;
  lead->speedX = 0.9f;  // 0.9 s… the overshoot past 1 must not carry over
  lead->speedY = 1.0f;
  lead->speedScale = 2.0f;
  // The flag was set after the component was added, so switching it off and on runs the enable
  // step with the flag in place.
  lead->SetEnabled(false);
  lead->SetEnabled(true);  // re-enabling takes the current position as the rest position
  EXPECT_EQ(lead->originalPos, Vec2(10, 20));

  platform::RectTransform* other = Rect("Mirror", {0.5f, 0.5f}, {0, 0});
  auto* mirror = other->gameObject().AddComponent<UIPulsation>();
  mirror->rectTransform = other;
  mirror->ignoreOriginalPos = true;
  mirror->scaleCurve = AnimationCurve::Linear(0, 0, 1, 1);
  mirror->desync = lead;
  mirror->desyncOffset = 0.5f;

  platform::Time::SetTimeScale(0.0f);  // unscaled clock: a paused game still pulses
  float previousX = 0.0f;
  bool restarted = false;
  for (int i = 0; i < 200; ++i) {
    Step();
    // Adding 1 keeps the argument of fmod positive when the mirror has already wrapped: 0.2 − 0.7
    // + 1 gives 0.5, and 0.7 − 0.2 + 1 = 1.5 also gives 0.5.
    const float diff = std::fmod(mirror->timerScale - lead->timerScale + 1.0f, 1.0f);
    ASSERT_NEAR(diff, 0.5f, 1e-4f) << "frame " << i;
    // The timer only falls when a cycle restarts, so a value below the last frame's marks the
    // restart.
    if (lead->timerX < previousX) {
      EXPECT_FLOAT_EQ(lead->timerX, 0.0f) << "restarts at 0, the overshoot is dropped";
      restarted = true;
    }
    previousX = lead->timerX;
  }
  EXPECT_TRUE(restarted);
  EXPECT_EQ(other->anchoredPosition(), Vec2(0, 0)) << "ignoreOriginalPos: scale only";
  // The mirror's amplitudeScale is not set here, so 0.1 is the component's default.
  EXPECT_FLOAT_EQ(other->localScale().x, 1.0f + mirror->timerScale * 0.1f);
  // OnlyWidth: both offsets in screen widths.
  EXPECT_NEAR(rect->anchoredPosition().x, 10.0f + lead->timerX * 0.1f * 1000.0f, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition().y, 20.0f + lead->timerY * 0.05f * 1000.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rect->localScale().y, 1.0f + lead->timerScale * 0.5f);
  platform::Screen::SetSize(540, 960);
}

TEST_F(MotionWidgetsTest, BumpRestartsWithItsSoundAndRestsDisabled) {
  platform::RectTransform* coin = Rect("Coins", {0.5f, 0.5f}, {0, 0});
  auto* sound = coin->gameObject().AddComponent<platform::AudioSource>(
      std::make_shared<platform::AudioClip>("pop", std::vector<int16_t>(44100, 0), 44100, 1),
      platform::AudioSource::Settings{});
  auto* bump = coin->gameObject().AddComponent<BumpScript>();
  // The curve starts at 1, peaks at 1.4 and ends at 1.1. Start and end differ so that the rest
  // scale can't be mistaken for the first value.
  bump->bumbScaleCurve = AnimationCurve({{0, 1, 0, 0}, {0.5f, 1.4f, 0, 0}, {1, 1.1f, 0, 0}});
  bump->bumbSpeed = 2.0f;
  bump->m_Sound = sound;
  Step();
  EXPECT_FALSE(bump->enabled()) << "starts at rest: writes the end value once and disables";
  EXPECT_FLOAT_EQ(coin->localScale().x, 1.1f);

  bump->Bump();
  EXPECT_TRUE(bump->enabled());
  EXPECT_TRUE(sound->IsPlaying());
  Step(15);  // a quarter second at 2 bumps/s: the top of the curve
  EXPECT_NEAR(coin->localScale().x, 1.4f, 0.01f);
  // Silence it first, so that only the second Bump can make it play again.
  sound->Stop();
  bump->Bump();  // restart from the curve's start, sound again
  EXPECT_TRUE(sound->IsPlaying());
  Step();
  // One frame moves the timer to 2/60, about 0.03, where the curve is still close to 1. A bump
  // that went on from the peak would be near 1.4.
  EXPECT_LT(coin->localScale().x, 1.05f);
  // With the step above this makes 41 frames, or 1.37 on the timer at 2 per second. It must stop
  // at exactly 1 and disable itself.
  Step(40);
  EXPECT_FALSE(bump->enabled());
  EXPECT_FLOAT_EQ(bump->bumbTimer, 1.0f);
  EXPECT_EQ(bump->targetBumbScale, Vec3(1.1f));
}

TEST_F(MotionWidgetsTest, RotatorsSpinAtTheirRates) {
  platform::RectTransform* spinner = Rect("Spinner", {0.5f, 0.5f}, {0, 0});
  spinner->SetLocalEulerAngles({0, 0, 10});
  auto* uiRotate = spinner->gameObject().AddComponent<UIAutoRotate>();
  uiRotate->m_Speed = {500, 700, -90};  // x and y are ignored
  platform::GameObject* prop = scene.CreateObject("Prop");
  prop->transform().SetLocalRotation(platform::Euler(20, 30, 0));
  auto* rotate = prop->GetComponent<AutoRotate>() ? nullptr : prop->AddComponent<AutoRotate>();
  rotate->speed = 60.0f;
  platform::Time::SetTimeScale(0.5f);  // scaled clocks
  // 60 frames are one real second, which is 0.5 s on the scaled clock.
  Step(60);
  const Vec3 e = spinner->localEulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.y, 0.0f, 1e-3f);
  // Angles read back in the range 0 to 360, so 10 − 45 = −35 appears as 325.
  EXPECT_NEAR(e.z, 360.0f - 35.0f, 0.1f);  // 10 − 0.5 s × 90
  const Vec3 p = prop->transform().localEulerAngles();
  EXPECT_NEAR(p.x, 20.0f, 1e-2f);
  EXPECT_NEAR(p.y, 60.0f, 0.1f);  // 30 + 0.5 s × 60
  // y holds the running angle and starts from the object's own 30 degrees, not from 0.
  EXPECT_NEAR(rotate->y, 60.0f, 0.1f);
}
