/*
 * Times path queries, small rebuilds after a hexagon changes, rebuilds with nothing to do, and
 * full builds on one shared course. The course and its mesh are made on first use and live until
 * the process ends, so changes made by one benchmark carry over to those run after it. Each
 * benchmark fetches the course before its timed loop and reports the mesh size after it.
 */
#include <benchmark/benchmark.h>

#include <algorithm>

#include "BenchCourse.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshSurface.h"

using namespace platform;

namespace {

constexpr int kBots = 16;

// The second static makes the full build run once, straight after construction; later calls return
// the same course with whatever hexagon flags were last set.
navbench::BenchCourse& Course() {
  static navbench::BenchCourse course;
  static const bool built = course.surface->BuildAllTiles();
  (void)built;
  return course;
}

void ReportMesh(benchmark::State& state, const navbench::BenchCourse& course) {
  state.counters["tiles"] = course.surface->navMeshData().TileCount();
  state.counters["polygons"] = course.surface->navMeshData().PolygonCount();
}

// One frame of bot navigation: each bot places itself and its aim point, then asks a path.
void BM_NavQueries(benchmark::State& state) {
  navbench::BenchCourse& course = Course();
  NavMeshPath paths[kBots];
  const size_t pairs = course.botPositions.size();
  size_t next = 0;
  int64_t corners = 0, found = 0, complete = 0;
  for (auto _ : state) {
    for (int b = 0; b < kBots; ++b) {
      // Walks through the 256 position pairs 16 at a time, so 16 iterations visit each pair once
      // before wrapping round.
      const size_t i = next++ % pairs;
      const NavMeshHit self = NavMesh::SamplePosition(course.botPositions[i], 35.0f);
      const NavMeshHit aim = NavMesh::SamplePosition(course.aimPoints[i], 100.0f);
      // A bot with no mesh in reach asks for no path and counts as not found. Paths that are found
      // but not Complete count in found alone, so complete_pct cannot exceed paths_found_pct.
      if (self.hit && NavMesh::CalculatePath(self.position, aim.position, paths[b])) {
        ++found;
        complete += paths[b].status() == NavMeshPathStatus::Complete ? 1 : 0;
        corners += static_cast<int64_t>(paths[b].corners().size());
      }
      benchmark::DoNotOptimize(paths[b].corners().data());
    }
  }
  // An inverted rate is time divided by the value: 1000 iterations in 0.8 s give 0.8 / (1000 * 16
  // * 1e-6) = 50 us per bot.
  state.counters["us_per_bot_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBots * 1e-6,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["paths_found_pct"] = 100.0 * found / (static_cast<double>(state.iterations()) * kBots);
  state.counters["complete_pct"] = 100.0 * complete / (static_cast<double>(state.iterations()) * kBots);
  state.counters["corners_per_path"] = found ? static_cast<double>(corners) / found : 0.0;
  ReportMesh(state, course);
}
BENCHMARK(BM_NavQueries);

// A hexagon tile joins or leaves the path, then the surface re-does what that touched.
// Each iteration flips the next tile of the field, so tiles on grid corners count too.
void BM_NavRebuildTiles(benchmark::State& state) {
  navbench::BenchCourse& course = Course();
  const size_t count = course.hexModifiers.size();
  size_t next = 0;
  int64_t tiles = 0;
  int mostTiles = 0;
  for (auto _ : state) {
    NavMeshModifier* tile = course.hexModifiers[next++ % count];
    // Flipping needs no reset: a second pass over the field puts the flags back. The rebuild must
    // follow each flip, or the next one would cover two changes.
    tile->ignoreFromBuild = !tile->ignoreFromBuild;
    const int rebuilt = course.surface->RebuildChanged();
    tiles += rebuilt;
    mostTiles = std::max(mostTiles, rebuilt);
  }
  state.counters["ms_per_rebuild"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["tiles_per_rebuild"] = static_cast<double>(tiles) / static_cast<double>(state.iterations());
  state.counters["most_tiles"] = mostTiles;
  ReportMesh(state, course);
}
BENCHMARK(BM_NavRebuildTiles)->Unit(benchmark::kMillisecond);

// What a rebuild costs when nothing changed: collecting and comparing the sources.
void BM_NavRebuildNothingChanged(benchmark::State& state) {
  navbench::BenchCourse& course = Course();
  // Relies on the mesh matching the flags on entry, which holds because Course builds it and
  // BM_NavRebuildTiles rebuilds after each flip.
  for (auto _ : state) benchmark::DoNotOptimize(course.surface->RebuildChanged());
}
BENCHMARK(BM_NavRebuildNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_NavFullBuild(benchmark::State& state) {
  navbench::BenchCourse& course = Course();
  for (auto _ : state) benchmark::DoNotOptimize(course.surface->BuildAllTiles());
  // Same inverted rate, scaled to milliseconds: 10 builds in 2 s give 2 / (10 * 1e-3) = 200.
  state.counters["ms_per_build"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ReportMesh(state, course);
}
BENCHMARK(BM_NavFullBuild)->Unit(benchmark::kMillisecond);

}  // namespace
