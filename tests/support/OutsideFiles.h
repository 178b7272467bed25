#pragma once
// The hostile things that can sit where a reader expects its file, for one table test per
// reader: whatever is there, the read returns, says what it found and names the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace support {

struct OutsideFile {
  const char* name;
  /// Makes the thing at the path (its folder exists).
  std::function<void(const std::filesystem::path&)> make;
  /// What the reader's message says about it.
  const char* said;
};

/// A FIFO, a link to /dev/zero, a file over `maxBytes` (sparse, so cheap), a folder, and a
/// file the reader may not open. `nestedTooDeep` (may be empty) is written as an otherwise
/// well-formed file. Permission cannot be denied to root, so that case is left out then.
inline std::vector<OutsideFile> OutsideFiles(size_t maxBytes, const std::string& nestedTooDeep = "") {
  namespace fs = std::filesystem;
  std::vector<OutsideFile> out = {
      {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not a regular file"},
      {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "not a regular file"},
      {"over the size limit",
       [maxBytes](const fs::path& f) {
         std::ofstream(f, std::ios::binary) << "{";
         fs::resize_file(f, maxBytes + 1);
       },
       "larger than"},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }, "folder"},
  };
  if (!nestedTooDeep.empty())
    out.push_back({"nested too deep",
                   [nestedTooDeep](const fs::path& f) { std::ofstream(f, std::ios::binary) << nestedTooDeep; },
                   "deep"});
  if (::geteuid() != 0)
    out.push_back({"permission denied",
                   [](const fs::path& f) {
                     std::ofstream(f, std::ios::binary) << "{}";
                     fs::permissions(f, fs::perms::none);
                   },
                   "permission denied"});
  return out;
}

/// Runs `read` aside and stops the whole test program when it does not come back: a blocked
/// or endless read never returns.
template <typename F>
auto ReturnsInTime(const char* what, F read) {
  auto done = std::async(std::launch::async, std::move(read));
  if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fprintf(stderr, "%s: the read did not return\n", what);
    std::_Exit(1);
  }
  return done.get();
}

}  // namespace support
