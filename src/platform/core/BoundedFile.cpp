/*
 * Reads a file into memory under a size limit and turns each refusal into a status with a short
 * phrase about the file. Read opens first, then checks type and size on the open descriptor, then
 * reads to the end while counting bytes. Failure and FromErrno build the results that carry no
 * bytes.
 */
#include "platform/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

BoundedFile::Result Failure(BoundedFile::Status status, std::string problem) {
  BoundedFile::Result r;
  r.status = status;
  r.problem = std::move(problem);
  return r;
}

BoundedFile::Result FromErrno(int error) {
  switch (error) {
    case ENOENT:
      return Failure(BoundedFile::Status::Missing, "does not exist");
    case EACCES:
    case EPERM:
      return Failure(BoundedFile::Status::Denied, "cannot be read: permission denied");
    default:
      return Failure(BoundedFile::Status::Failed, std::string("cannot be read: ") + std::strerror(error));
  }
}

// Closes the descriptor on every return path; the results built from errno are made before this
// runs.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string BoundedFile::SizeText(size_t bytes) {
  // Units are used only when they divide evenly: 1048576 gives "1 MB", 1572864 gives "1536 KB" and
  // 1500 gives "1500 bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

BoundedFile::Result BoundedFile::Read(const std::filesystem::path& file, size_t maxBytes) {
  const Descriptor d{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (d.fd < 0) {
    // A folder opens read-only on Linux; EISDIR is for the other systems.
    if (errno == EISDIR) return Failure(Status::Folder, "is a folder, not a file");
    return FromErrno(errno);
  }
  struct stat st {};
  // Asking the descriptor, not the path, means the checks apply to the very file being read, even
  // if the name is replaced meanwhile.
  if (::fstat(d.fd, &st) != 0) return FromErrno(errno);
  if (S_ISDIR(st.st_mode)) return Failure(Status::Folder, "is a folder, not a file");
  if (!S_ISREG(st.st_mode)) return Failure(Status::NotRegular, "is not a regular file (a FIFO, a device or a socket)");
  const std::string tooLarge = "is larger than " + SizeText(maxBytes);
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return Failure(Status::TooLarge, tooLarge);

  Result r;
  // The reported size only sets the first allocation; the loop runs until read returns 0. Exactly
  // maxBytes is accepted, one byte more is refused.
  r.bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(d.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FromErrno(errno);
    if (n == 0) break;
    // The file may grow while it is read.
    if (r.bytes.size() + static_cast<size_t>(n) > maxBytes) return Failure(Status::TooLarge, tooLarge);
    r.bytes.append(buffer, static_cast<size_t>(n));
  }
  r.status = Status::Ok;
  return r;
}

}  // namespace platform
