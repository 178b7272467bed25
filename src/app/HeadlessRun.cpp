#include <chrono>
#include <cstdio>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/MatchSummary.h"
#include "app/RaceTrace.h"
#include "app/RunModes.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace app {

namespace {

constexpr float kDt = 1.0f / 60.0f;

int RunDemo(const Options& options) {
  platform::Engine engine;
  engine.SetSceneBuilder(0, [&](platform::Scene& scene) { BuildDemoScene(options.demo, scene); });
  engine.BuildSceneNow(0);
  const int frames = options.frames.value_or(600);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("{\"seed\": %llu, \"frames\": %d, \"sim_seconds\": %.3f, \"wall_seconds\": %.3f}\n",
              static_cast<unsigned long long>(options.seed.value_or(0)), frames, platform::Time::time(), wall);
  return 0;
}

}  // namespace

int RunHeadless(const Options& options) {
  if (!options.demo.empty() || !options.autoplay) {
    if (options.demo.empty() && !options.frames) {
      std::fputs("tumblemates: --headless needs --autoplay (a match) or --frames N\n", stderr);
      return 2;
    }
    if (options.demo.empty()) {
      // Frames of the game scene without anyone playing: the menu as it stands.
      platform::Engine engine;
      InstallGame(engine);
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < *options.frames; ++i) engine.Frame(kDt);
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("{\"seed\": %llu, \"frames\": %d, \"sim_seconds\": %.3f, \"wall_seconds\": %.3f}\n",
                  static_cast<unsigned long long>(options.seed.value_or(0)), *options.frames, platform::Time::time(),
                  wall);
      return 0;
    }
    return RunDemo(options);
  }

  platform::Engine engine;
  InstallGame(engine);
  MatchSummary summary;
  Autopilot autopilot;
  engine.Frame(kDt);  // first frame: counters and skins load
  StartFirstStage(engine);
  summary.Attach();

  const int stages = options.stages.value_or(1);
  const long long maxFrames = options.frames.value_or(60 * 60 * 10);
  long long frames = 1;
  const auto start = std::chrono::steady_clock::now();
  // Without the podium the match cannot go past the first stage's finalisation yet.
  while (frames < maxFrames && summary.StagesFinalized() < std::min(stages, 1)) {
    autopilot.Step(engine);
    engine.Frame(kDt);
    summary.AfterFrame();
    ++frames;
    TraceRace(frames);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::puts(summary.Json(options.seed.value_or(0), frames, platform::Time::time(), wall).c_str());
  return summary.StagesFinalized() > 0 ? 0 : 1;
}

}  // namespace app
