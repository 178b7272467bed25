#pragma once
// Shared by the fuzz targets. The game's readers take files, so an input becomes an
// anonymous in-memory file, reached through its /proc/self/fd path.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

class MemoryFile {
 public:
  MemoryFile(const uint8_t* data, size_t size) : m_Fd(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
    if (m_Fd < 0) std::abort();
    for (size_t done = 0; done < size;) {
      const ssize_t n = ::write(m_Fd, data + done, size - done);
      if (n <= 0) std::abort();
      done += static_cast<size_t>(n);
    }
    m_Path = "/proc/self/fd/" + std::to_string(m_Fd);
  }
  ~MemoryFile() { ::close(m_Fd); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  const std::filesystem::path& path() const { return m_Path; }

 private:
  int m_Fd;
  std::filesystem::path m_Path;
};

/// A broken promise of the code under test: stop so the fuzzer keeps the input.
inline void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace fuzz
