/*
 * Checks in which frame coroutines and delayed calls go on, and when they are dropped. The
 * Routines fixture puts one object with a CallbackLog into the scene; a test starts work on that
 * component, advances frames with Step and then looks at the shared lines or its own counters.
 * StartRoutine runs the body up to its first co_await, so a counter stands at 1 before the first
 * Step. The expected counts rest on sixty frames to a second.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/CallbackLog.h"
#include "support/EngineFixture.h"

using platform::GameObject;
using platform::NextFrame;
using platform::Routine;
using platform::Time;
using tmtest::CallbackLog;
using Lines = std::vector<std::string>;

namespace {

class Routines : public tmtest::EngineFixture {
 protected:
  Routines() {
    owner = scene().CreateObject("Owner");
    log = owner->AddComponent<CallbackLog>(&lines);
    log->recordEveryFrame = false;
    // One frame lets the new component get its first callbacks over with; clearing the lines
    // afterwards gives each test an empty log.
    Step();
    lines.clear();
  }
  std::string Frame() const { return std::to_string(Time::frameCount()); }

  // The component writes here through a pointer and routine bodies push to the same list, so the
  // order between them can be compared.
  Lines lines;
  GameObject* owner;
  CallbackLog* log;
};

// Sets a flag when the coroutine frame is destroyed, finished or not.
struct Guard {
  // Belongs to the test and is written on destruction, so it must outlive the coroutine frame that
  // holds the guard.
  bool* destroyed;
  ~Guard() { *destroyed = true; }
};

struct WaitCase {
  float seconds;
  float timeScale;
  bool realtime;
  int frames;  // frames until the routine goes on; -1: not within 400
};

// gtest finds this overload by argument-dependent lookup and uses it to show the case in readable
// form.
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.seconds << " s at scale " << c.timeScale << (c.realtime ? " realtime" : "");
}

class Waits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(Waits, GoOnAtTheFirstFrameWhoseAccumulatedTimeReachesTheLimit) {
  const WaitCase c = GetParam();
  Time::SetTimeScale(c.timeScale);
  bool done = false;
  // The values go in as parameters, not captures: parameters are kept in the coroutine frame,
  // while captures would die with the temporary lambda at the end of this statement, before the
  // routine resumes.
  log->StartRoutine([](WaitCase c, bool& done) -> Routine {
    if (c.realtime) {
      co_await platform::WaitForSecondsRealtime(c.seconds);
    } else {
      co_await platform::WaitForSeconds(c.seconds);
    }
    done = true;
  }(c, done));
  EXPECT_FALSE(done);
  EXPECT_EQ(StepUntil([&] { return done; }, 400), c.frames);
}

// At scale 2 a frame adds 2/60 s, so 0.25 s is passed in frame 8 (0.267) and not in frame 7
// (0.233). A wait of zero still costs one frame. At scale 0 scaled time never adds up, while
// realtime waits ignore the scale.
INSTANTIATE_TEST_SUITE_P(Core, Waits,
                         ::testing::Values(WaitCase{1.0f, 1.0f, false, 60}, WaitCase{0.5f, 1.0f, false, 30},
                                           WaitCase{3.0f, 1.0f, false, 180}, WaitCase{0.1f, 1.0f, false, 6},
                                           WaitCase{1.0f, 0.5f, false, 120}, WaitCase{0.25f, 2.0f, false, 8},
                                           WaitCase{0.0f, 1.0f, false, 1}, WaitCase{1.0f, 0.0f, false, -1},
                                           WaitCase{1.0f, 0.0f, true, 60}, WaitCase{2.0f, 0.25f, true, 120}));

TEST_F(Routines, NextFrameResumesOnceAFrameAfterUpdateAndBeforeLateUpdate) {
  log->recordEveryFrame = true;
  log->StartRoutine([](Lines& lines) -> Routine {
    lines.push_back("step 1");
    co_await NextFrame();
    lines.push_back("step 2");
    co_await NextFrame();
    lines.push_back("step 3");
  }(lines));
  EXPECT_EQ(lines, (Lines{"step 1"}));
  lines.clear();
  Step(3);
  // The third frame holds only the component's own callbacks, because the routine ended in the
  // second.
  EXPECT_EQ(lines, (Lines{"Owner.FixedUpdate", "Owner.Update", "step 2", "Owner.LateUpdate", "Owner.FixedUpdate",
                          "Owner.Update", "step 3", "Owner.LateUpdate", "Owner.FixedUpdate", "Owner.Update",
                          "Owner.LateUpdate"}));
}

// The text is taken by value, so the coroutine frame keeps its own copy across the awaits. Two
// awaits make the child end two frames after it began.
Routine Child(Lines& lines, std::string frame0) {
  lines.push_back("child begins");
  co_await NextFrame();
  co_await NextFrame();
  lines.push_back("child ends at +" + std::to_string(Time::frameCount() - std::stoull(frame0)));
}

TEST_F(Routines, NestedRoutineRunsAtOnceAndItsCallerGoesOnInTheFrameItEnds) {
  const std::string start = Frame();
  log->StartRoutine([](Lines& lines, std::string start) -> Routine {
    lines.push_back("parent begins");
    co_await Child(lines, start);
    lines.push_back("parent goes on at +" + std::to_string(Time::frameCount() - std::stoull(start)));
    // This child begins in the same frame in which the first one ended, at +2, and ends at +4,
    // which is within the five steps below.
    co_await Child(lines, std::to_string(Time::frameCount()));
    lines.push_back("parent ends");
  }(lines, start));
  EXPECT_EQ(lines, (Lines{"parent begins", "child begins"}));
  Step(5);
  EXPECT_EQ(lines, (Lines{"parent begins", "child begins", "child ends at +2", "parent goes on at +2", "child begins",
                          "child ends at +2", "parent ends"}));
}

// Never finishes by itself, so the flag can only be set by destroying the suspended frame.
Routine Guarded(bool& gone, int& steps) {
  Guard guard{&gone};
  for (;;) {
    ++steps;
    co_await NextFrame();
  }
}

TEST_F(Routines, StoppingARoutineReleasesTheNestedOneItWaitsOn) {
  bool parentGone = false, childGone = false;
  int steps = 0;
  log->StartRoutine([](bool& parentGone, bool& childGone, int& steps) -> Routine {
    Guard guard{&parentGone};
    co_await Guarded(childGone, steps);
  }(parentGone, childGone, steps));
  Step(2);
  // One pass at the start and one for each of the two frames.
  EXPECT_EQ(steps, 3);
  log->StopAllRoutines();
  // Checked without another Step: both frames must be gone by the time StopAllRoutines returns.
  EXPECT_TRUE(parentGone);
  EXPECT_TRUE(childGone);
  Step(2);
  EXPECT_EQ(steps, 3);
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    GameObject* go = scene().CreateObject("Worker");
    auto* c = go->AddComponent<CallbackLog>(&lines);
    int steps = 0;
    bool frameGone = false;
    c->StartRoutine([](int& steps, bool& gone) -> Routine {
      Guard guard{&gone};
      for (;;) {
        ++steps;
        co_await NextFrame();
      }
    }(steps, frameGone));
    Step(2);
    EXPECT_EQ(steps, 3);
    if (destroy) {
      scene().Destroy(go);
    } else {
      go->SetActive(false);
    }
    Step(3);
    // Allows one more pass in the frame of the stop, but not a second, although three frames have
    // gone by.
    EXPECT_LE(steps, 4);
    EXPECT_TRUE(frameGone) << "the routine's frame is released";
    if (!destroy) {
      go->SetActive(true);
      Step(2);
      EXPECT_LE(steps, 4) << "reactivation does not resume a stopped routine";
      scene().Destroy(go);
      Step();
    }
  }
}

TEST_F(Routines, StopRoutineEndsOnlyThatRoutineAndInactiveObjectsStartNone) {
  int a = 0, b = 0;
  auto counter = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame();
    }
  };
  const platform::RoutineId ida = log->StartRoutine(counter(a));
  log->StartRoutine(counter(b));
  Step();
  log->StopRoutine(ida);
  Step(2);
  // Routine a counted at its start and in one frame; b also ran in the two frames after a was
  // stopped, hence 4.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
  log->StopAllRoutines();
  Step();
  EXPECT_EQ(b, 4);

  owner->SetActive(false);
  int c = 0;
  // The coroutine object is created before StartRoutine turns it down, so c staying 0 also shows
  // that calling a Routine function runs none of its body.
  EXPECT_FALSE(log->StartRoutine(counter(c)));
  EXPECT_EQ(c, 0);
}

TEST_F(Routines, DelayedCallsRunOnScaledTime) {
  std::vector<uint64_t> at;
  log->Invoke([&] { at.push_back(Time::frameCount()); }, 0.5f);
  const uint64_t f0 = Time::frameCount();
  Step(40);
  // Forty frames are ten more than the delay needs, so a single entry also shows that the call is
  // not repeated.
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0] - f0, 30u);

  at.clear();
  Time::SetTimeScale(0.5f);
  const uint64_t f1 = Time::frameCount();
  log->Invoke([&] { at.push_back(Time::frameCount()); }, 0.5f);
  EXPECT_TRUE(log->IsInvoking());
  Step(70);
  ASSERT_EQ(at.size(), 1u);
  // At half speed each frame adds 1/120 s, so the same delay takes 60 frames instead of 30.
  EXPECT_EQ(at[0] - f1, 60u);
  EXPECT_FALSE(log->IsInvoking());

  Time::SetTimeScale(0.0f);
  int paused = 0;
  log->Invoke([&] { ++paused; }, 0.1f);
  Step(30);
  EXPECT_EQ(paused, 0) << "scaled time stands still";
}

TEST_F(Routines, RepeatingCallsUntilCancelledAndNoneForADestroyedOwner) {
  int n = 0;
  // The first call is due after 30 frames and the next ones every 15, at 45 and 60, which gives 1
  // and then 3.
  log->InvokeRepeating([&] { ++n; }, 0.5f, 0.25f);
  Step(30);
  EXPECT_EQ(n, 1);
  Step(30);
  EXPECT_EQ(n, 3);
  log->CancelInvoke();
  Step(60);
  EXPECT_EQ(n, 3);

  int late = 0;
  log->Invoke([&] { ++late; }, 0.1f);
  // The call would be due after about 6 frames; destroying its owner first must drop it.
  scene().Destroy(owner);
  Step(30);
  EXPECT_EQ(late, 0);
}

}  // namespace
