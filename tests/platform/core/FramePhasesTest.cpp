/*
 * Checks how the CPU time between BeginFrame and EndFrame is divided among phases. The tests open
 * scopes inside a frame, spin or sleep in them, end the frame and then read LastFrame. Frame state
 * is reached through static calls, so each test begins and ends a frame of its own before it reads
 * a result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "platform/core/FramePhases.h"

namespace {

using platform::FramePhase;
using platform::FramePhases;
using Measure = FramePhases::Scope::Measure;

// Keeps the thread busy for `ms` of its own CPU time.
void Spin(double ms) {
  const double until = FramePhases::ThreadCpuMs() + ms;
  // volatile keeps the additions from being optimised away, since nobody reads their result.
  volatile double sink = 0.0;
  while (FramePhases::ThreadCpuMs() < until) sink = sink + 1.0;
}

double Sum(const platform::FrameTimes& t) { return std::accumulate(t.ms.begin(), t.ms.end(), 0.0); }

TEST(FramePhases, AFrameIsChargedTheCpuItUsedNotTheTimeItWaited) {
  FramePhases::BeginFrame();
  {
    FramePhases::Scope save(FramePhase::Save, Measure::Exact);
    // Sleeping uses hardly any CPU, so a wait of 40 ms must still leave the total under 20.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  FramePhases::EndFrame();
  const platform::FrameTimes& t = FramePhases::LastFrame();
  EXPECT_LT(t.totalMs, 20.0);
  EXPECT_NEAR(Sum(t), t.totalMs, 1e-9);
}

TEST(FramePhases, ExactScopesKeepTheirOwnTimeAndTheRestIsShared) {
  FramePhases::BeginFrame();
  Spin(2.0);  // simulation
  {
    FramePhases::Scope change(FramePhase::StageChange, Measure::Exact);
    Spin(3.0);
    {
      FramePhases::Scope nav(FramePhase::Navigation, Measure::Exact);
      Spin(6.0);
    }
  }
  {
    FramePhases::Scope ui(FramePhase::UI);
    Spin(1.0);
  }
  FramePhases::EndFrame();
  const platform::FrameTimes& t = FramePhases::LastFrame();
  const auto ms = [&t](FramePhase p) { return t.ms[static_cast<int>(p)]; };
  EXPECT_NEAR(Sum(t), t.totalMs, 1e-9);
  // The spins add up to 2 + 3 + 6 + 1 = 12 ms, and each is a lower bound.
  EXPECT_GE(t.totalMs, 12.0);
  EXPECT_GE(ms(FramePhase::Navigation), 6.0);
  // The stage change keeps its own three, not the navigation build inside it.
  EXPECT_GE(ms(FramePhase::StageChange), 3.0);
  // Counting the nested scope in would give at least 3 + 6 = 9 ms.
  EXPECT_LT(ms(FramePhase::StageChange), 6.0);
  // The rest is shared by monotonic time, which preemption can skew: both get some.
  EXPECT_GT(ms(FramePhase::Simulation), 0.0);
  EXPECT_GT(ms(FramePhase::UI), 0.0);
  EXPECT_EQ(ms(FramePhase::Save), 0.0);
  EXPECT_EQ(t.Heaviest(), FramePhase::Navigation);
}

TEST(FramePhases, ScopesOutsideAFrameCountNowhere) {
  FramePhases::BeginFrame();
  FramePhases::EndFrame();
  const double before = FramePhases::LastFrame().totalMs;
  {
    // No frame is open here, so these 3 ms must not reach the finished frame's total.
    FramePhases::Scope nav(FramePhase::Navigation, Measure::Exact);
    Spin(3.0);
  }
  EXPECT_EQ(FramePhases::LastFrame().totalMs, before);
  EXPECT_STREQ(platform::FramePhaseName(FramePhase::StageChange), "stage_change");
  EXPECT_STREQ(platform::FramePhaseName(FramePhase::RenderPreparation), "render_preparation");
}

}  // namespace
