/*
 * Runs the program without a window and turns the outcome into an exit code: 0 when the run
 * reached its end, 1 when a match did not or a profile could not be written, 2 when the options do
 * not describe a run. Demos and the untouched menu are stepped directly on an engine, while an
 * autoplayed match goes through HeadlessMatch. Results go to standard output as a line of JSON and
 * complaints to standard error.
 */
#include <chrono>
#include <cstdio>
#include <limits>

#include "app/GameSession.h"
#include "app/HeadlessMatch.h"
#include "app/RaceTrace.h"
#include "app/RunModes.h"
#include "courses/Location.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace app {

namespace {

constexpr float kDt = 1.0f / 60.0f;

int RunDemo(const Options& options) {
  platform::Engine engine;
  // The builder refers to options, which outlives the engine local to this function.
  engine.SetSceneBuilder(0, [&](platform::Scene& scene) { BuildDemoScene(options.demo, scene, options.course); });
  engine.BuildSceneNow(0);
  // 600 frames of 1/60 s are ten simulated seconds.
  const int frames = options.frames.value_or(600);
  // The clock starts after the scene is built, so wall_seconds covers the frames alone.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("{\"seed\": %llu, \"frames\": %d, \"sim_seconds\": %.3f, \"wall_seconds\": %.3f}\n",
              static_cast<unsigned long long>(options.seed.value_or(0)), frames, platform::Time::time(), wall);
  return 0;
}

// A stage that never ended gets one line saying which, so a course that cannot be finished
// is named instead of leaving an empty summary.
void ReportUnfinishedStage(long long frames) {
  game::GameManager* gm = game::GameManager::Instance;
  // Without a director or any stages there is nothing to name.
  if (!gm || gm->m_GameStages.empty()) return;
  const game::Location* l = gm->m_CurrentLocation.Get();
  const platform::GameObject* root = l ? l->m_RootGameObject.Get() : nullptr;
  std::fprintf(stderr, "tumblemates: stage %d '%s' on course %d (%s) did not end within %lld frames\n",
               gm->m_CurrentGameStageIdx + 1, gm->CurrentGameStage().m_Name.c_str(), l ? l->m_LocationId : 0,
               root ? root->name.c_str() : "none", frames);
}

}  // namespace

int RunHeadless(const Options& options) {
  // A demo name takes precedence: with both --demo and --autoplay the demo runs and no match is
  // played.
  if (!options.demo.empty() || !options.autoplay) {
    // Nothing ends the bare menu by itself, so it needs a frame count; a demo has its own default.
    if (options.demo.empty() && !options.frames) {
      std::fputs("tumblemates: --headless needs --autoplay (a match) or --frames N\n", stderr);
      return 2;
    }
    if (options.demo.empty()) {
      // Frames of the game scene without anyone playing: the menu as it stands.
      platform::Engine engine;
      InstallGame(engine, options.course);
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

  // Without --frames only each stage's own limit stops the match (value_or would give an int).
  const long long maxFrames = options.frames ? *options.frames : std::numeric_limits<long long>::max();
  // The match's first frame loads it: a run of no frames plays nothing and says so.
  if (maxFrames == 0) {
    std::puts(MatchSummary().Json(options.seed.value_or(0), 0, 0.0, 0.0).c_str());
    return 1;
  }
  HeadlessMatch match(options.race ? HeadlessMatch::Opening::Race : HeadlessMatch::Opening::Menu, options.shop,
                      options.course);
  if (!options.profileFrames.empty() && !match.ProfileFrames(options.profileFrames)) {
    std::fprintf(stderr, "tumblemates: cannot write the frame profile %s\n", options.profileFrames.c_str());
    return 1;
  }
  // Set after construction, yet in time: the constructor runs the first frame without stepping the
  // autopilot.
  match.autopilot().SetRacing(Autopilot::RacingFor(options.idle, options.straight));
  match.autopilot().SetPauseOnce(options.pause, options.seed.value_or(0));
  match.autopilot().SetLeave(options.leave);
  // 1048576 stages stand in for no stage limit.
  const int stages = options.stages.value_or(1 << 20);
  const auto start = std::chrono::steady_clock::now();
  // The 1 is the loading frame run by the constructor. With --frames 100, RunMatch may step 99,
  // and its own count f starts at 1, so f + 1 numbers the frames of the whole run.
  const long long frames = 1 + match.RunMatch(
                                   stages, maxFrames - 1, [](long long f) { TraceRace(f + 1); }, kStageFrameLimit);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Printed before the profile is closed, so a profile that fails still leaves the match's result
  // on standard output.
  std::puts(match.summary().Json(options.seed.value_or(0), frames, platform::Time::time(), wall).c_str());
  if (!match.CloseProfile()) {
    std::fprintf(stderr, "tumblemates: the frame profile %s could not be written in full\n",
                 options.profileFrames.c_str());
    return 1;
  }
  // A run stopped by the frame limit or the per-stage limit meets neither condition and exits with
  // 1.
  const bool ended = match.summary().BackAtMenu() || match.summary().CeremoniesDone() >= stages;
  if (!ended) ReportUnfinishedStage(match.framesInStage());
  return ended ? 0 : 1;
}

}  // namespace app
