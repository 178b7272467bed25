// The headless stage on each course (16 competitors, spawn limit 8): simulated seconds per
// wall second on one core, where a 60 Hz frame goes and the slowest frame; the same on
// course 1 with fields of 16 to 256 on a grid, with its sweeping bar and without, and on one
// copy of the course per 16; and the navigation rebuild of a hexagon path inserted mid-race.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "TiledContent.h"
#include "app/HeadlessMatch.h"
#include "courses/FallingHexagon.h"
#include "courses/HexagonPaths.h"
#include "courses/Location.h"
#include "courses/NavRebuilds.h"
#include "match/GameManager.h"
#include "match/GameStage.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePhases.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshSurface.h"

namespace {

constexpr int kGameField = 16;

// A 16-wide grid of spawn points on the start plaza of course 1, left half in spawn group 0,
// right half in group 1; half the field has ragdolls. Without `sweeper` the course's sweeping
// bar stands still, hidden.
void WidenField(platform::Engine& engine, int competitors, bool sweeper) {
  game::GameManager* gm = game::GameManager::Instance;
  game::Location* location = gm ? gm->m_CurrentLocation.Get() : nullptr;
  if (!location || location->m_SpawnPoints.size() < 2) return;
  platform::Transform* groups[2] = {location->m_SpawnPoints.front()->parent(),
                                    location->m_SpawnPoints.back()->parent()};
  location->m_SpawnPoints.clear();
  for (int i = 0; i < competitors; ++i) {
    const float x = -9.0f + 1.2f * static_cast<float>(i % 16);
    const float z = 1.0f + 1.5f * static_cast<float>(i / 16);
    platform::GameObject* s = engine.scene().CreateObject("Spawn", groups[x < 0.0f ? 0 : 1]);
    s->transform().SetPosition(platform::Vec3(x, 0.0f, z));
    location->m_SpawnPoints.emplace_back(&s->transform());
  }
  if (!sweeper)
    if (platform::Transform* bars = location->transform().FindDeep("Sweepers")) bars->gameObject().SetActive(false);
  gm->m_InitialPlayersCount = competitors;
  gm->m_GameStages.at(0).m_SpawnLimit = competitors / 2;
}

// The field of `competitors` on `tiles` copies of the course side by side, 16 to each as in
// the game, every one with a ragdoll; a stage qualifies as many per copy as the game's does.
void FillCopies(int competitors, int tiles) {
  game::GameManager* gm = game::GameManager::Instance;
  if (!gm) return;
  gm->m_InitialPlayersCount = competitors;
  game::GameStage& stage = gm->m_GameStages.at(0);
  stage.m_SpawnLimit = competitors;
  stage.m_LeftPlayers *= tiles;
}

// Course `course`, `competitors` in the field; `setup` changes the field before the race (else
// the game's own 16 start where the course puts them); the content is read from `assets`.
void RunStages(benchmark::State& state, int course, int competitors,
               const std::function<void(platform::Engine&)>& setup = {}, const std::filesystem::path& assets = {}) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
  double cpu = 0, sim = 0, physics = 0, update = 0, animation = 0, other = 0, slowest = 0, knockouts = 0, crossed = 0;
  int stagesRun = 0;
  game::NavRebuilds::ResetStats();
  long long frames = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    platform::Random::InitState(seed++);
    platform::Settings::Store().OpenInMemory();
    auto match = std::make_unique<app::HeadlessMatch>(app::HeadlessMatch::Opening::Race, false, course, setup, assets);
    platform::Engine& engine = match->engine();
    engine.SetProfiling(true);
    const double start = platform::Time::time();
    state.ResumeTiming();
    match->Run(1, 60 * 240, [&](long long) { cpu += platform::FramePhases::LastFrame().totalMs; });
    state.PauseTiming();
    const auto& p = engine.profile();
    sim += platform::Time::time() - start;
    frames += p.frames;
    physics += p.fixed;
    update += p.update;
    animation += p.animation;
    other += p.input + p.late + p.render + p.endOfFrame;
    if (!match->summary().stages().empty()) {
      const auto& stage = match->summary().stages().back();
      slowest = std::max(slowest, stage.maxFrameMs);
      knockouts += stage.knockouts;
      crossed += stage.crossed;
      ++stagesRun;
    }
    match.reset();
    state.ResumeTiming();
  }
  const double wall = physics + update + animation + other;
  state.counters["sim_per_wall"] = sim / wall;
  state.counters["ms_per_frame"] = 1e3 * wall / static_cast<double>(frames);
  // The thread's own CPU time: what a loaded machine's preemption leaves out of the wall figures.
  state.counters["cpu_ms_per_frame"] = cpu / static_cast<double>(frames);
  state.counters["cpu_us_per_competitor_frame"] = 1e3 * cpu / static_cast<double>(frames) / competitors;
  state.counters["ms_physics"] = 1e3 * physics / static_cast<double>(frames);
  state.counters["us_physics_per_competitor_step"] = 1e6 * physics / static_cast<double>(frames) / competitors;
  state.counters["ms_update_nav_and_logic"] = 1e3 * update / static_cast<double>(frames);
  state.counters["ms_animation"] = 1e3 * animation / static_cast<double>(frames);
  state.counters["ms_other"] = 1e3 * other / static_cast<double>(frames);
  state.counters["max_frame_ms"] = slowest;
  // What the field met: a crowd knocks more of its own off, and a longer stage races longer.
  state.counters["stage_seconds"] = sim / std::max(1.0, static_cast<double>(state.iterations()));
  state.counters["knockouts_per_competitor"] = knockouts / std::max(1, stagesRun) / competitors;
  state.counters["crossed_per_competitor"] = crossed / std::max(1, stagesRun) / competitors;
  state.counters["nav_rebuilds"] = game::NavRebuilds::Count();
  state.counters["slowest_rebuild_ms"] = game::NavRebuilds::SlowestMs();
}

}  // namespace

static void BM_HeadlessStage(benchmark::State& state) {
  RunStages(state, static_cast<int>(state.range(0)), kGameField);
}
BENCHMARK(BM_HeadlessStage)->ArgName("course")->DenseRange(1, 4)->Unit(benchmark::kSecond)->Iterations(3);

static void FieldSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("competitors")->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kSecond)->Iterations(3);
}

// The same grid from 16 to 256 competitors: the cost per competitor should stay flat.
static void BM_HeadlessStageField(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RunStages(state, 1, n, [n](platform::Engine& e) { WidenField(e, n, true); });
}
BENCHMARK(BM_HeadlessStageField)->Apply(FieldSizes);

// The same grid with the sweeping bar stopped: the crowd reaching it together is knocked into
// a pile of simulated bodies, which is most of what the grid costs at 256 beyond 16 per
// competitor. Without it the rest of the scaling shows.
static void BM_HeadlessStageFieldNoSweeper(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RunStages(state, 1, n, [n](platform::Engine& e) { WidenField(e, n, false); });
}
BENCHMARK(BM_HeadlessStageFieldNoSweeper)->Apply(FieldSizes);

// 16 to 256 competitors with the room a course gives 16: course 1 laid out once per 16, each
// copy racing the game's stage. What each competitor meets stays the same, so the cost per
// competitor shows how the game and the engine grow with the field, apart from crowding.
static void BM_HeadlessStageCopies(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), tiles = n / kGameField;
  const bench::TiledContent content(1, tiles, kGameField);
  RunStages(
      state, 1, n, [n, tiles](platform::Engine&) { FillCopies(n, tiles); }, content.folder());
}
BENCHMARK(BM_HeadlessStageCopies)->Apply(FieldSizes);

// A competitor's first touch of the lower hexagon floor: one path grown across it and the
// navigation brought up to date (only the tiles the new path touches are rebuilt).
static void BM_HexagonPathInsert(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
  platform::Random::InitState(7);
  platform::Settings::Store().OpenInMemory();
  app::HeadlessMatch match(app::HeadlessMatch::Opening::Race, false, 4);
  game::HexagonPaths* lower = nullptr;
  for (auto& l : game::GameManager::Instance->m_CurrentLocation->m_HexagonPaths)
    if (l->m_IsDownLevel) lower = l.Get();
  const auto& tiles = lower->m_AllHexagons;
  platform::NavMeshSurface* surface = lower->m_NavmeshSurface.Get();
  size_t next = 0;
  double tilesRebuilt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    lower->ResetPaths();
    lower->RebuildNavMesh();
    game::FallingHexagon* tile = tiles[(next++ * 7) % (tiles.size() / 2)].Get();
    state.ResumeTiming();
    lower->InsertPath(tile);
    state.PauseTiming();
    tilesRebuilt += surface->navMeshData().lastRebuiltTileCount();
    state.ResumeTiming();
  }
  state.counters["tiles_rebuilt"] = tilesRebuilt / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HexagonPathInsert)->Unit(benchmark::kMillisecond)->Iterations(40);

// The course reset between stages (runs in the frame that spawns the next stage's
// competitors): door draws, platform variants or hexagon paths, each with its rebuild.
static void BM_CourseReset(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
  platform::Random::InitState(9);
  platform::Settings::Store().OpenInMemory();
  app::HeadlessMatch match(app::HeadlessMatch::Opening::Race, false, static_cast<int>(state.range(0)));
  game::Location* course = game::GameManager::Instance->m_CurrentLocation.Get();
  for (auto _ : state) {
    course->ResetLocation();
    state.PauseTiming();
    match.engine().Frame(app::HeadlessMatch::kDt);  // created pads and destroyed ones settle
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CourseReset)->ArgName("course")->DenseRange(2, 4)->Unit(benchmark::kMillisecond)->Iterations(20);
