#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/SystemLanguage.h"
#include "platform/core/Time.h"

namespace {

int RunHeadless(const app::Options& options) {
  platform::Engine engine;
  engine.SetSceneBuilder(0, [](platform::Scene&) {});
  engine.BuildSceneNow(0);
  const int frames = options.frames.value_or(600);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("{\"seed\": %llu, \"frames\": %d, \"sim_seconds\": %.3f, \"wall_seconds\": %.3f}\n",
              static_cast<unsigned long long>(options.seed.value_or(0)), frames, platform::Time::time(), wall);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "tumblemates: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }

  platform::Random::InitState(options->seed.value_or(static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count())));
  if (!options->language.empty()) platform::Language::SetOverride(platform::TryParseLanguage(options->language));
  const auto dataFolder = platform::DataFolder::Resolve(options->dataDir);
  platform::DataFolder::SetCurrent(dataFolder);
  platform::Settings::Store().Open(dataFolder);

  if (options->headless) return RunHeadless(*options);

  std::puts("tumblemates: the game window is not built yet; run with --headless --frames N");
  return 0;
}
