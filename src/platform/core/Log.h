#pragma once
#include <functional>
#include <string>

namespace platform {

/// How serious a line is.
enum class LogLevel { Info, Warning, Error };

/// A small log to standard error. Tests can capture lines with SetSink.
class Log {
 public:
  /// Writes one line at that level ("tumblemates: warning: …" on standard error).
  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void Write(LogLevel level, const std::string& message);

  /// Replaces the output; an empty function restores standard error.
  static void SetSink(std::function<void(LogLevel, const std::string&)> sink);
  /// Info lines are dropped below this level (quiet headless runs).
  static void SetMinimumLevel(LogLevel level);
};

}  // namespace platform
