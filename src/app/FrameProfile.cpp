/*
 * Writes per-frame phase times as CSV to a file it owns, and gathers write failures so that the
 * caller hears of them from Close. Rows sent while no file is open are ignored, so callers need
 * not ask first.
 */
#include "app/FrameProfile.h"

namespace app {

bool FrameProfile::Open(const std::filesystem::path& file) {
  m_File.reset(std::fopen(file.c_str(), "w"));
  m_Failed = false;
  if (!m_File) return false;
  std::fputs("frame", m_File.get());
  for (int i = 0; i < platform::kFramePhaseCount; ++i)
    std::fprintf(m_File.get(), ",%s", platform::FramePhaseName(static_cast<platform::FramePhase>(i)));
  std::fputs(",total\n", m_File.get());
  return true;
}

void FrameProfile::Row(long long frame, const platform::FrameTimes& times) {
  if (!m_File) return;
  std::FILE* f = m_File.get();
  std::fprintf(f, "%lld", frame);
  for (double ms : times.ms) std::fprintf(f, ",%.4f", ms);
  if (std::fprintf(f, ",%.4f\n", times.totalMs) < 0) m_Failed = true;
}

bool FrameProfile::Close() {
  if (!m_File) return !m_Failed;
  // Flushing first brings out errors, such as a full disk, that buffered rows had not yet met.
  const bool ok = std::fflush(m_File.get()) == 0 && !std::ferror(m_File.get()) && !m_Failed;
  m_File.reset();
  return ok;
}

}  // namespace app
