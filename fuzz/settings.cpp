// The stored settings file: whatever its bytes, loading neither crashes nor hangs, a file that
// is not a settings object is set aside, and every key of a good file survives a save.
#include "platform/core/Settings.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One scratch folder per process, gone with it.
  static const struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("tm-fuzz-settings-" + std::to_string(::getpid()));
    ~Scratch() {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  } scratch;
  const fs::path& dir = scratch.dir;
  static const bool quiet = [] {
    platform::Log::SetSink([](platform::LogLevel, const std::string&) {});
    return true;
  }();
  (void)quiet;
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "settings.json", std::ios::binary).write(reinterpret_cast<const char*>(data), size);

  const std::string text(reinterpret_cast<const char*>(data), size);
  int depth = 0;
  const nlohmann::json expected = nlohmann::json::parse(
      text,
      [&depth](int d, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // d counts the lists and objects around this one, the file's own object included.
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start || event == E::array_start) depth = std::max(depth, d);
        return true;
      },
      false);
  // A file nlohmann reads is kept; one it refuses may still be kept when only a number is out
  // of a double's range, which spoils just that value.
  const bool good = !expected.is_discarded() && expected.is_object() &&
                    size <= static_cast<size_t>(platform::SettingsStore::kMaxFileBytes) &&
                    depth <= platform::SettingsStore::kMaxDepth;

  platform::SettingsStore store;
  store.Open(dir);
  if (good) fuzz::Check(store.SetAsidePath().empty());
  if (good)
    for (const auto& [key, value] : expected.items()) fuzz::Check(store.HasKey(key));

  store.SetInt("fuzz probe", 1);
  fuzz::Check(store.Save() && store.Flush());
  platform::SettingsStore again;
  again.Open(dir);
  fuzz::Check(again.SetAsidePath().empty());
  fuzz::Check(again.GetInt("fuzz probe") == 1);
  fuzz::Check(fs::file_size(dir / "settings.json") <= static_cast<size_t>(platform::SettingsStore::kMaxFileBytes));
  if (good) {
    for (const auto& [key, value] : expected.items()) {
      if (key == "fuzz probe") continue;
      fuzz::Check(again.HasKey(key));
      if (value.is_string()) fuzz::Check(again.GetString(key) == value.get<std::string>());
    }
  }
  return 0;
}
