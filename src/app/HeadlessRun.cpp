#include <chrono>
#include <cstdio>

#include "app/RunModes.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace app {

int RunHeadless(const Options& options) {
  platform::Engine engine;
  engine.SetSceneBuilder(0, [&](platform::Scene& scene) {
    if (!options.demo.empty()) BuildDemoScene(options.demo, scene);
  });
  engine.BuildSceneNow(0);
  const int frames = options.frames.value_or(600);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("{\"seed\": %llu, \"frames\": %d, \"sim_seconds\": %.3f, \"wall_seconds\": %.3f}\n",
              static_cast<unsigned long long>(options.seed.value_or(0)), frames, platform::Time::time(), wall);
  return 0;
}

}  // namespace app
