// Cost of the active ragdoll per character per 60 Hz step, on flat ground, standing or running.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ragdoll/PuppetTestScene.h"

namespace {

using namespace platform;
using namespace platform::testing;

// Half the crowd stands idle, half runs in place; or, at `speed`, the whole crowd runs round
// a circle in step (each on its own circle, so nobody meets). Every step is one Engine frame.
void RunCrowd(benchmark::State& state, NormalMode mode, float speed = 0.0f) {
  const int count = static_cast<int>(state.range(0));
  Random::InitState(1);
  Engine engine;
  AddGround(engine.scene(), 200.0f);
  std::vector<TestPuppet> crowd;
  for (int i = 0; i < count; ++i) {
    const Vec3 at(2.0f * static_cast<float>(i % 8), 0.0f, 2.0f * static_cast<float>(i / 8));
    TestPuppet p = AddPuppet(engine.scene(), at, (i % 2 || speed > 0.0f) ? 1.0f : 0.0f, mode);
    p.pose->SetPhase(0.13f * static_cast<float>(i));
    crowd.push_back(p);
  }
  std::vector<Vec3> homes;
  for (const TestPuppet& p : crowd) homes.push_back(p.root->transform().position());
  constexpr float kLap = 12.0f;  // radius, m
  float turn = 0.0f;
  RunFrames(engine, 60);  // settle
  double seconds = 0.0;
  for (auto _ : state) {
    if (speed > 0.0f) {
      turn += speed * kStep / kLap;
      for (size_t i = 0; i < crowd.size(); ++i) {
        const Vec3 centre = homes[i] - Vec3(kLap, 0.0f, 0.0f);
        const Vec3 out(std::cos(turn), 0.0f, std::sin(turn));
        crowd[i].root->transform().SetPositionAndRotation(centre + out * kLap, LookRotation(Vec3(-out.z, 0.0f, out.x)));
      }
    }
    const auto start = std::chrono::steady_clock::now();
    engine.Frame(kStep);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  int balanced = 0;
  for (const TestPuppet& p : crowd) balanced += p.puppet->state() == PuppetState::Puppet ? 1 : 0;
  state.counters["us_per_ragdoll_step"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * count);
  state.counters["balanced"] = balanced;
}

void BM_RagdollActive(benchmark::State& state) { RunCrowd(state, NormalMode::Active); }
void BM_RagdollKinematic(benchmark::State& state) { RunCrowd(state, NormalMode::Kinematic); }

// Runners cross the broadphase every step, as racers do; in place they hardly move in it.
void BM_RagdollActiveRunning(benchmark::State& state) { RunCrowd(state, NormalMode::Active, 5.0f); }
void BM_RagdollKinematicRunning(benchmark::State& state) { RunCrowd(state, NormalMode::Kinematic, 5.0f); }
BENCHMARK(BM_RagdollActive)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RagdollKinematic)->Arg(16)->Unit(benchmark::kMicrosecond);
// The crowd's grid grows with it, so each runner has as many neighbours at 256 as at 16: the
// cost per runner shows how the engine scales apart from crowding.
BENCHMARK(BM_RagdollActiveRunning)->RangeMultiplier(2)->Range(16, 256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RagdollKinematicRunning)->RangeMultiplier(2)->Range(16, 256)->Unit(benchmark::kMicrosecond);

}  // namespace
