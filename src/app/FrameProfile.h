#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/core/FramePhases.h"

namespace app {

/// Per-frame CPU times by phase as CSV: a header row, then `frame`, one column per phase in
/// milliseconds and `total`, one row per frame.
class FrameProfile {
 public:
  /// False (and nothing written) when the file cannot be created.
  bool Open(const std::filesystem::path& file);
  bool IsOpen() const { return m_File != nullptr; }
  void Row(long long frame, const platform::FrameTimes& times);
  /// Flushes and closes; false when anything failed to be written.
  bool Close();

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> m_File;
  bool m_Failed = false;
};

}  // namespace app
