/*
 * Tests clip playback on two levels. ClipCursor is driven directly with chosen time steps to pin
 * down which events fall inside a step, including loops, jumps and very long steps. The Animation
 * component is then run by whole engine frames, where it also applies curves and text tracks to
 * child objects and passes events to bound handlers. Events are collected as strings, so both
 * their order and their number are compared.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AnimationFixture.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipCursor.h"
#include "platform/core/GameObject.h"

using namespace platform;

namespace {
// Collects the names of the events a cursor reports.
std::vector<std::string> Advance(ClipCursor& cursor, const AnimationClip& clip, float dt) {
  std::vector<std::string> fired;
  cursor.Advance(clip, dt, [&](const AnimationEvent& e) {
    // Returning true asks the cursor to go on with the remaining events of this step.
    fired.push_back(e.functionName);
    return true;
  });
  return fired;
}

// No length is set, so the clip lasts until its last event at 1.0, which the loop tests below rely
// on.
AnimationClip ThreeEvents(bool loop) {
  AnimationClip clip("beats");
  clip.AddEvent(0.0f, "start");
  clip.AddEvent(0.5f, "middle");
  clip.AddEvent(1.0f, "end");
  clip.SetLoop(loop);
  return clip;
}
using Names = std::vector<std::string>;
}  // namespace

TEST(ClipCursor, FiresEachEventOnceAlsoWhenOneStepJumpsOverThem) {
  const AnimationClip clip = ThreeEvents(false);
  ClipCursor cursor;
  // The event at time 0 belongs to the first step; a range that left out its start would lose it.
  EXPECT_EQ(Advance(cursor, clip, 0.1f), Names({"start"}));
  // The step would lead to 5.1, but a clip without looping stops at its end, so ClipTime stays at
  // 1.0 and later steps report nothing.
  EXPECT_EQ(Advance(cursor, clip, 5.0f), Names({"middle", "end"}));
  EXPECT_TRUE(Advance(cursor, clip, 1.0f).empty());
  EXPECT_TRUE(cursor.Finished(clip));
  EXPECT_FLOAT_EQ(cursor.ClipTime(clip), 1.0f);

  // Small steps that land exactly on an event time fire it once.
  cursor.Reset();
  Names all;
  // A quarter is exact in binary, so the steps hit 0.5 and 1.0 precisely. Eight of them reach 2.0,
  // which also covers four steps after the end.
  for (int i = 0; i < 8; ++i)
    for (auto& n : Advance(cursor, clip, 0.25f)) all.push_back(n);
  EXPECT_EQ(all, Names({"start", "middle", "end"}));
}

TEST(ClipCursor, LoopingClipFiresAgainOnEveryLoop) {
  const AnimationClip clip = ThreeEvents(true);
  ClipCursor cursor;
  EXPECT_EQ(Advance(cursor, clip, 0.75f), Names({"start", "middle"}));
  // 0.75 → 2.25: the rest of loop 1, all of loop 2, the start of loop 3.
  EXPECT_EQ(Advance(cursor, clip, 1.5f), Names({"end", "start", "middle", "end", "start"}));
  // ClipTime wraps into the current loop, while NormalizedTime keeps the finished loops: 2.25
  // means two full loops and a quarter.
  EXPECT_NEAR(cursor.ClipTime(clip), 0.25f, 1e-5f);
  EXPECT_NEAR(cursor.NormalizedTime(clip), 2.25f, 1e-5f);
  EXPECT_FALSE(cursor.Finished(clip));
  // Ending exactly on the loop end, the next loop's start event comes with the next step.
  EXPECT_EQ(Advance(cursor, clip, 0.75f), Names({"middle", "end"}));
  EXPECT_EQ(Advance(cursor, clip, 0.1f), Names({"start"}));
}

TEST(ClipCursor, SinkCanStopTheReportAndHugeStepsEnd) {
  const AnimationClip clip = ThreeEvents(true);
  ClipCursor cursor;
  int calls = 0;
  // The sink returns false on its second call, and the other events of the three loops are not
  // reported.
  cursor.Advance(clip, 3.0f, [&](const AnimationEvent&) { return ++calls < 2; });
  EXPECT_EQ(calls, 2);
  calls = 0;
  // This sink never asks to stop. A million loops with three events each would mean millions of
  // calls, so the cursor itself must limit the work of one step.
  cursor.Advance(clip, 1e6f, [&](const AnimationEvent&) { return ++calls > 0; });
  EXPECT_GT(calls, 0);
  EXPECT_LT(calls, 1000);
}

class AnimationComponentTest : public AnimationFixture {};

TEST_F(AnimationComponentTest, PlaysTracksAndEventsOnItsObjectAndStopsAtTheEnd) {
  GameObject* root = scene.CreateObject("Countdown");
  GameObject* label = scene.CreateObject("Label", &root->transform());
  std::string shownText;
  auto clip = std::make_shared<AnimationClip>("countdown");
  // Tracks find their target by the child's name; y rises from 0 to 10 in one second, so half a
  // second gives 5.
  clip->Track("Label").position.y = AnimationCurve::Linear(0, 0, 1, 10);
  clip->AddTextTrack("Label", "text", {{0.0f, "3"}, {0.5f, "2"}},
                     [&](GameObject& go, const std::string& t) { shownText = go.name + ":" + t; });
  clip->AddEvent(0.0f, "SetText", "3");
  clip->AddEvent(0.5f, "CountSound");
  // An event can carry its own callback, which receives the object that plays the clip, instead of
  // a name looked up among the bound handlers.
  clip->AddEvent(1.0f, [&](GameObject& r) { log.push_back("Finished on " + r.name); });

  auto* anim = root->AddComponent<Animation>();
  anim->SetClip(clip);
  anim->BindEvent("SetText", [&](const AnimationEvent& e) { log.push_back("SetText " + e.stringParameter); });
  anim->BindEvent("CountSound", [&](const AnimationEvent&) { log.push_back("CountSound"); });
  Step();
  EXPECT_TRUE(log.empty()) << "nothing before Play";
  anim->Play();
  Step(30);  // 0.5 s
  EXPECT_EQ(shownText, "Label:2");
  EXPECT_NEAR(label->transform().localPosition().y, 5.0f, 0.05f);
  EXPECT_EQ(log, Names({"SetText 3", "CountSound"}));
  // Together with the 30 frames before, this is 70 frames or about 1.17 s, past the end of the
  // one-second clip.
  Step(40);
  EXPECT_EQ(log.back(), "Finished on Countdown");
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(label->transform().localPosition().y, 10.0f);
  EXPECT_FLOAT_EQ(label->transform().localPosition().x, 0.0f) << "channels without a curve are kept";

  // Play again from the start: every event once more.
  log.clear();
  anim->Play();
  Step(70);
  EXPECT_EQ(log, Names({"SetText 3", "CountSound", "Finished on Countdown"}));
}

TEST_F(AnimationComponentTest, RestartFromAnEventAndInactiveObjectsAreNotPlayed) {
  GameObject* root = scene.CreateObject("Root");
  auto clip = std::make_shared<AnimationClip>();
  clip->AddEvent(0.2f, "Again");
  clip->AddEvent(0.3f, "After");
  // Extends the clip beyond its last event at 0.3, so a step of 0.5 passes both events without
  // reaching the end.
  clip->SetLength(1.0f);
  auto* anim = root->AddComponent<Animation>();
  anim->SetClip(clip);
  int again = 0;
  anim->BindEvent("Again", [&](const AnimationEvent&) {
    // Restarts on the first call alone; restarting each time would keep "After" from ever firing.
    if (++again == 1) anim->Play();
  });
  anim->BindEvent("After", [&](const AnimationEvent&) { log.push_back("After"); });
  anim->Play();
  // The restart inside the handler must drop the rest of the old step, otherwise "After" would
  // fire for a run that was already abandoned.
  Step(1, 0.5f);  // passes both, but "Again" restarts first
  EXPECT_EQ(again, 1);
  EXPECT_TRUE(log.empty());
  // The new run starts at 0, so the same step passes 0.2 and 0.3 again and this time both are
  // reported.
  Step(1, 0.5f);
  EXPECT_EQ(again, 2);
  EXPECT_EQ(log, Names({"After"}));

  root->SetActive(false);
  anim->Play();
  Step(60);
  EXPECT_EQ(again, 2);
  root->SetActive(true);
  // The event fires without another Play call after the object became active again.
  Step(60);
  EXPECT_EQ(again, 3);
}
