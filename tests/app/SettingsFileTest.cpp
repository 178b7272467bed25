/*
 * Works the widgets of the settings screen and reads settings.json back after each change. A
 * slider or button changes the store, Flush waits for the write, and the raw text of the file is
 * searched, so number format and spacing count as well as values. The store is shared by the
 * process: it is opened on a private folder before the match is built and moved to memory before
 * that folder goes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/HeadlessMatch.h"
#include "frontend/PauseCanvas.h"
#include "frontend/SettingsCanvas.h"
#include "frontend/UISlider.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/ui/Button.h"

namespace {

namespace fs = std::filesystem;
using app::HeadlessMatch;

// Reads the bytes untranslated. A file that cannot be opened gives an empty string, which then
// fails the searches.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every change on the settings screen is on disk at once, beside the progress, and a key
// this build does not know stays exactly as an older or newer build wrote it.
// TM_SHOW_SETTINGS=1 prints the file after each change.
TEST(SettingsFile, EachChangeIsOnDiskAtOnceAndForeignKeysStayAsWritten) {
  // The process id keeps test processes running side by side out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("tm-settings-file-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The uneven spaces and the 0.50 would not survive being parsed and written again, so only a
  // verbatim copy passes.
  const std::string foreign = R"("friends":[1, "two" ,{"w" :0.50}])";
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // store opens it.
  std::ofstream(dir / "settings.json") << "{\"coins\":25," << foreign << "}\n";
  platform::Settings::Store().Open(dir);
  platform::Random::InitState(2);
  {
    HeadlessMatch match(HeadlessMatch::Opening::Menu);
    auto* settings = match.engine().scene().FindObjectOfType<game::SettingsCanvas>();
    ASSERT_NE(settings, nullptr);
    settings->Show();
    const bool show = std::getenv("TM_SHOW_SETTINGS") != nullptr;
    // Each pair is the text to find and the action that should write it. The search text starts
    // inside the key's quotes and ends with the value. The toggles are clicked once each, so their
    // expected values rest on the defaults: the starting file holds none of these keys.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"music_volume\":0.35", [&] { settings->musicSlider->SetValue(0.35f); }},
        {"effects_volume\":0.8", [&] { settings->effectsSlider->SetValue(0.8f); }},
        {"music_muted\":1", [&] { settings->musicMuteButton->onClick.Invoke(); }},
        {"effects_muted\":1", [&] { settings->effectsMuteButton->onClick.Invoke(); }},
        {"render_quality\":2", [&] { settings->qualityButtons[2]->onClick.Invoke(); }},
        {"reduced_motion\":1", [&] { settings->reducedMotionButton->onClick.Invoke(); }},
        {"vibration\":0", [&] { settings->vibrationButton->onClick.Invoke(); }},
    };
    for (const auto& [expected, change] : changes) {
      change();
      platform::Settings::Flush();  // the save has left the writer thread
      const std::string text = Read(dir / "settings.json");
      if (show) std::cout << text;
      EXPECT_NE(text.find(expected), std::string::npos) << text;
      EXPECT_NE(text.find(foreign), std::string::npos) << "kept byte for byte: " << text;
      EXPECT_NE(text.find("\"coins\":25"), std::string::npos);
    }
    // The clicks left reduced motion on and vibration off; both are put back while the screen
    // still exists.
    settings->SetReducedMotion(false);
    settings->SetVibration(true);
  }
  platform::Settings::Store().OpenInMemory();
  fs::remove_all(dir);
}

}  // namespace
