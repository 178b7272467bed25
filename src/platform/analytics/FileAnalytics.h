#pragma once
#include <filesystem>
#include <string>

#include "platform/analytics/Analytics.h"

namespace platform {

/// The default sink: one JSON object per line in `analytics.jsonl` in the data folder, so
/// reports pile up locally (no network). Each line carries the event name, the UTC time
/// and the report's fields.
class FileAnalytics : public Analytics {
 public:
  /// The file's name inside the data folder.
  static constexpr const char* kFileName = "analytics.jsonl";

  /// Writes to `file`; an empty path means the data folder as it is at each report.
  explicit FileAnalytics(std::filesystem::path file = {});

  void GameStarted() override;
  void GameFinished(std::string level, bool complete, int score) override;

  /// Where the next report goes (empty while no data folder is known).
  std::filesystem::path File() const;

 private:
  void Append(const std::string& line);

  std::filesystem::path m_File;
  bool m_Warned = false;
};

}  // namespace platform
