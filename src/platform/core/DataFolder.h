#pragma once
#include <filesystem>
#include <string>

namespace platform {

/// The folder where the game keeps its files (settings, analytics, icons).
/// `--data-dir` wins, then $TUMBLEMATES_DATA_DIR, then the per-user preference folder.
class DataFolder {
 public:
  /// Picks and creates the folder; `commandLineDir` may be empty.
  static std::filesystem::path Resolve(const std::string& commandLineDir);
  static const std::filesystem::path& Current();
  static void SetCurrent(const std::filesystem::path& folder);
};

}  // namespace platform
