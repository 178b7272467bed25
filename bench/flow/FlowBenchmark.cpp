// The front end's costs: building the game scene up to its first menu frame (headless, so
// without window or shader start-up), the four courses' navigation that a process's first
// load builds for its course check (or loads from the navigation cache), the exit-to-menu
// reload, and the memory a process holds over many reloads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "courses/Location.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshSurface.h"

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

// The course check's navigation on a process's first load: the four courses built from
// their geometry (cache:0), or loaded from the files a previous run stored (cache:1). The
// hexagon course's first floor shows a random path, so its input differs per seed.
void BM_CourseNavigation(benchmark::State& state) {
  Quiet();
  const bool cached = state.range(0) != 0;
  std::vector<std::pair<platform::NavMeshGeometry, platform::NavMeshBuildSettings>> inputs;
  {
    platform::Engine engine;
    app::InstallGame(engine);
    engine.Frame(kDt);
    for (const auto& l : game::GameManager::Instance->m_Locations) {
      platform::GameObject* root = l->m_RootGameObject.Get();
      const bool active = root->activeSelf();
      root->SetActive(true);
      inputs.emplace_back();
      l->m_NavmeshSurface->CollectGeometry(inputs.back().first);
      inputs.back().second = l->m_NavmeshSurface->settings;
      root->SetActive(active);
    }
  }
  const auto folder = std::filesystem::temp_directory_path() / "tm_bench_navcache";
  std::filesystem::remove_all(folder);
  platform::NavMeshCache::SetFolder(cached ? folder : std::filesystem::path());
  for (const auto& [geometry, settings] : inputs) platform::NavMeshData().Build(geometry, settings);  // stores them
  int loaded = 0;
  for (auto _ : state) {
    for (const auto& [geometry, settings] : inputs) {
      platform::NavMeshData mesh;
      mesh.Build(geometry, settings);
      loaded += mesh.lastBuildFromCache();
    }
  }
  state.counters["from_cache"] = static_cast<double>(loaded) / static_cast<double>(state.iterations());
  platform::NavMeshCache::SetFolder({});
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CourseNavigation)->ArgName("cache")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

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
