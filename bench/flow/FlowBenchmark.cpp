// The front end's costs: building the game scene up to its first menu frame (headless, so
// without window or shader start-up), the exit-to-menu reload, and the memory a process
// holds over many reloads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/GameSession.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void Quiet() {
  platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
  platform::Random::InitState(1);
  platform::Settings::Store().OpenInMemory();
}

void BM_SceneToFirstMenuFrame(benchmark::State& state) {
  Quiet();
  for (auto _ : state) {
    platform::Engine engine;
    app::InstallGame(engine);
    engine.Frame(kDt);
    state.PauseTiming();
    engine.scene().Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the exit button costs: the scene torn down and built anew, then its first frame.
void BM_ExitToMenuReload(benchmark::State& state) {
  Quiet();
  platform::Engine engine;
  app::InstallGame(engine);
  for (int i = 0; i < 30; ++i) engine.Frame(kDt);
  const double before = ResidentMegabytes();
  int reloads = 0;
  for (auto _ : state) {
    engine.LoadScene(0);
    engine.Frame(kDt);  // the reload happens at the end of this frame
    engine.Frame(kDt);  // the new menu's first frame
    ++reloads;
  }
  state.counters["rss_mb_before"] = before;
  state.counters["rss_mb_after"] = ResidentMegabytes();
  state.counters["reloads"] = reloads;
}
BENCHMARK(BM_ExitToMenuReload)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
