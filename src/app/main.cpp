#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RunModes.h"
#include "platform/core/DataFolder.h"
#include "platform/core/HeapPolicy.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/SystemLanguage.h"
#include "platform/navigation/NavMeshCache.h"

int main(int argc, char** argv) {
  platform::HeapPolicy::KeepFreedMemory();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "tumblemates: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }

  const uint64_t seed =
      options->seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  platform::Random::InitState(seed);
  options->seed = seed;  // printed by the run, so an unseeded run can be repeated
  if (!options->language.empty()) platform::Language::SetOverride(platform::TryParseLanguage(options->language));
  const auto dataFolder = platform::DataFolder::Resolve(options->dataDir);
  platform::DataFolder::SetCurrent(dataFolder);
  platform::Settings::Store().Open(dataFolder);
  // Courses' navigation built once is loaded on later starts.
  platform::NavMeshCache::SetFolder(dataFolder / "cache" / "navigation");

  int status = 1;
  try {
    status = options->headless ? app::RunHeadless(*options) : app::RunWindow(*options);
  } catch (const std::exception& e) {
    // A content file that cannot be used stops start-up with its one message.
    std::fprintf(stderr, "tumblemates: %s\n", e.what());
  }
  platform::Settings::Flush();  // the last save is on disk before the process ends
  // The summary reaches a pipe even when an exit-time check (a leak report) ends the process.
  std::fflush(stdout);
  return status;
}
