/*
 * Picks the data folder from the first source that gives one, creates it, and keeps the current
 * path in one shared static. Resolve only returns its pick; Current() stays empty until SetCurrent
 * stores a path.
 */
#include "platform/core/DataFolder.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
fs::path& CurrentPath() {
  static fs::path path;
  return path;
}
}  // namespace

fs::path DataFolder::Resolve(const std::string& commandLineDir) {
  fs::path folder;
  if (!commandLineDir.empty()) {
    folder = commandLineDir;
  } else if (const char* env = std::getenv("TUMBLEMATES_DATA_DIR"); env && *env) {
    folder = env;
  } else if (char* pref = SDL_GetPrefPath("Tumblemates", "Tumblemates")) {
    folder = pref;
    // The path holds its own copy, so SDL's string can go.
    SDL_free(pref);
  } else {
    folder = fs::current_path() / "tumblemates-data";
  }
  // With an error_code, failure is logged rather than thrown, and the path is still returned.
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) Log::Warning("data folder " + folder.string() + " could not be created: " + ec.message());
  return folder;
}

const fs::path& DataFolder::Current() { return CurrentPath(); }
void DataFolder::SetCurrent(const fs::path& folder) { CurrentPath() = folder; }

}  // namespace platform
