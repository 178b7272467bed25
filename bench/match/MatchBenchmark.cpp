// The headless stage on course 1 (16 competitors, spawn limit 8): simulated seconds per
// wall second on one core, and where a 60 Hz frame goes.
#include <benchmark/benchmark.h>

#include "app/HeadlessMatch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"

static void BM_HeadlessStage(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
  double sim = 0, physics = 0, update = 0, animation = 0, other = 0;
  long long frames = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    platform::Random::InitState(seed++);
    platform::Settings::Store().OpenInMemory();
    auto match = std::make_unique<app::HeadlessMatch>();
    platform::Engine& engine = match->engine();
    engine.SetProfiling(true);
    const double start = platform::Time::time();
    state.ResumeTiming();
    match->Run(1, 60 * 240);
    state.PauseTiming();
    const auto& p = engine.profile();
    sim += platform::Time::time() - start;
    frames += p.frames;
    physics += p.fixed;
    update += p.update;
    animation += p.animation;
    other += p.input + p.late + p.render + p.endOfFrame;
    match.reset();
    state.ResumeTiming();
  }
  const double wall = physics + update + animation + other;
  state.counters["sim_per_wall"] = sim / wall;
  state.counters["ms_per_frame"] = 1e3 * wall / static_cast<double>(frames);
  state.counters["ms_physics"] = 1e3 * physics / static_cast<double>(frames);
  state.counters["ms_update_nav_and_logic"] = 1e3 * update / static_cast<double>(frames);
  state.counters["ms_animation"] = 1e3 * animation / static_cast<double>(frames);
  state.counters["ms_other"] = 1e3 * other / static_cast<double>(frames);
}
BENCHMARK(BM_HeadlessStage)->Unit(benchmark::kSecond)->Iterations(3);
