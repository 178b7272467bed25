#pragma once
// The navigation module's log lines. A build on a worker thread holds its lines until the
// main thread takes the result, so the log (and a test's sink) only ever runs there.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace platform::navlog {

using Lines = std::vector<std::pair<LogLevel, std::string>>;

/// Where this thread's lines go while it is set (nullptr: straight to the log).
inline thread_local Lines* t_Held = nullptr;

inline void Write(LogLevel level, const std::string& message) {
  if (t_Held)
    t_Held->emplace_back(level, message);
  else
    Log::Write(level, message);
}
inline void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
inline void Error(const std::string& message) { Write(LogLevel::Error, message); }

/// Holds the calling thread's lines for its lifetime.
class Hold {
 public:
  explicit Hold(Lines& into) : m_Previous(t_Held) { t_Held = &into; }
  ~Hold() { t_Held = m_Previous; }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  Lines* m_Previous;
};

}  // namespace platform::navlog
