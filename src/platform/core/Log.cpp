/*
 * Filters messages by level, then sends them to the installed sink or, when there is none, to
 * standard error with a prefix for warnings and errors.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {

namespace {
// Built on first call, so logging during another file's static initialisation finds a constructed
// sink.
std::function<void(LogLevel, const std::string&)>& Sink() {
  static std::function<void(LogLevel, const std::string&)> sink;
  return sink;
}
LogLevel g_MinLevel = LogLevel::Info;
}  // namespace

void Log::Info(const std::string& m) { Write(LogLevel::Info, m); }
void Log::Warning(const std::string& m) { Write(LogLevel::Warning, m); }
void Log::Error(const std::string& m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, const std::string& message) {
  // Relies on the enum order: a minimum of Warning drops Info but passes Error, for a sink too.
  if (level < g_MinLevel) return;
  if (Sink()) {
    Sink()(level, message);
    return;
  }
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "tumblemates: %s%s\n", prefix, message.c_str());
}

void Log::SetSink(std::function<void(LogLevel, const std::string&)> sink) { Sink() = std::move(sink); }
void Log::SetMinimumLevel(LogLevel level) { g_MinLevel = level; }

}  // namespace platform
