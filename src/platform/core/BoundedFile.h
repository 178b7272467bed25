#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

/// Reads a whole file that came from outside the program (content, settings, caches, icons).
/// Only a regular file of at most `maxBytes` is read: a FIFO would block, a device (a link to
/// /dev/zero) would never end. The file is opened non-blocking, so a FIFO cannot stall the open.
class BoundedFile {
 public:
  /// Why a read gave nothing: no such file, permission denied, a folder, a FIFO or device,
  /// over the limit, or an error while reading.
  enum class Status { Ok, Missing, Denied, Folder, NotRegular, TooLarge, Failed };

  /// What a read gave: the whole file when Ok, else nothing and the reason.
  struct Result {
    Status status = Status::Failed;
    std::string bytes;
    /// What went wrong, said of the file ("is a folder, not a file"); empty when Ok.
    std::string problem;
    bool Ok() const { return status == Status::Ok; }
  };

  /// Reads `file` whole; never blocks on a FIFO and never reads past `maxBytes`.
  static Result Read(const std::filesystem::path& file, size_t maxBytes);
  /// "1 MB", "512 KB": a size limit in words.
  static std::string SizeText(size_t bytes);
};

}  // namespace platform
