#include "platform/analytics/FileAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

/// True when the file is missing, empty or ends with a line break: a line cut short by a
/// crash must not swallow the next report.
bool EndsCleanly(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return true;
  if (std::ftell(f) <= 0) return true;
  if (std::fseek(f, -1, SEEK_END) != 0) return true;
  return std::fgetc(f) == '\n';
}

}  // namespace

FileAnalytics::FileAnalytics(std::filesystem::path file) : m_File(std::move(file)) {}

std::filesystem::path FileAnalytics::File() const {
  if (!m_File.empty()) return m_File;
  const std::filesystem::path& folder = DataFolder::Current();
  return folder.empty() ? std::filesystem::path{} : folder / kFileName;
}

void FileAnalytics::GameStarted() { Append(nlohmann::json{{"event", "game_started"}, {"time", UtcNow()}}.dump()); }

void FileAnalytics::GameFinished(std::string level, bool complete, int score) {
  nlohmann::json report{{"event", "game_finished"},
                        {"time", UtcNow()},
                        {"level", std::move(level)},
                        {"complete", complete},
                        {"score", score}};
  // Level text comes from game data; never let a bad byte stop the report.
  Append(report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FileAnalytics::Append(const std::string& line) {
  const std::filesystem::path file = File();
  auto fail = [&](const std::string& why) {
    if (!m_Warned) Log::Warning("analytics report not written (" + why + "); further failures are not logged");
    m_Warned = true;
  };
  if (file.empty()) return fail("no data folder");
  std::FILE* f = std::fopen(file.c_str(), "a+b");
  if (!f) return fail(file.string() + " cannot be opened");
  const std::string text = (EndsCleanly(f) ? "" : "\n") + line + "\n";
  // One write per line: in append mode it lands whole at the end of the file.
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool flushed = std::fflush(f) == 0;
  const bool closed = std::fclose(f) == 0;
  if (!written || !flushed || !closed) fail(file.string() + " could not be written");
}

}  // namespace platform
