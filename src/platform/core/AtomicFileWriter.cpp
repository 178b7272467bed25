/*
 * Saves a file by completing a temporary copy and renaming it into place, so a reader finds the
 * old text or the new, not a mix. Write leaves a job in a single slot, which Run empties on its
 * own thread; without a thread, Write calls WriteNow itself. One mutex guards the slot, the flags,
 * the count and the last failure, but is not held during disk work.
 */
#include "platform/core/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The browser's data folder reaches storage only from the main thread, right after a write.
#ifdef __EMSCRIPTEN__
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

bool WriteAndSync(const fs::path& file, const std::string& text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      // close may change errno, and WriteNow builds its message from it.
      errno = e;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const int e = errno;
  const bool closed = ::close(fd) == 0;
  if (!synced) errno = e;
  return closed && synced;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool AtomicFileWriter::WriteNow(const fs::path& file, const std::string& text, const fs::path& backup,
                                std::string& failure) {
  // Kept in the target's folder because rename cannot cross file systems.
  const fs::path tmp = file.string() + ".tmp";
  std::error_code ec;
  if (!WriteAndSync(tmp, text)) {
    failure = "could not write " + tmp.string() + " (" + std::strerror(errno) + ")";
    fs::remove(tmp, ec);
    return false;
  }
  if (!backup.empty() && fs::exists(file, ec)) {
    // Keep the last good file: link it as the backup, so a file always exists at `file`.
    const fs::path backupTmp = backup.string() + ".tmp";
    // Neither link nor copy_file as called here replaces an existing name, so a leftover from an
    // interrupted write would block the new backup.
    fs::remove(backupTmp, ec);
    if (::link(file.c_str(), backupTmp.c_str()) == 0 || (fs::copy_file(file, backupTmp, ec), !ec))
      fs::rename(backupTmp, backup, ec);
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    failure = "could not replace " + file.string() + " (" + std::strerror(errno) + ")";
    fs::remove(tmp, ec);
    return false;
  }
  SyncFolder(file.parent_path());
  return true;
}

AtomicFileWriter::AtomicFileWriter() {
  if (kThreads) m_Thread = std::thread([this] { Run(); });
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!m_Thread.joinable()) return;
  {
    // Set under the mutex, so the change cannot slip between Run's test and its sleep and go
    // unnoticed.
    std::lock_guard lock(m_Mutex);
    m_Stop = true;
  }
  m_Wake.notify_all();
  m_Thread.join();  // Run writes what is waiting before it stops
}

void AtomicFileWriter::Write(const fs::path& file, std::string text, const fs::path& backup) {
  if (!m_Thread.joinable()) {
    std::string failure;
    const bool ok = WriteNow(file, text, backup, failure);
    std::lock_guard lock(m_Mutex);
    ++m_Done;
    if (!ok) m_Failure = failure;
    return;
  }
  {
    std::lock_guard lock(m_Mutex);
    // If B and then C arrive while A is being written, C overwrites B, and the count rises by two,
    // not three.
    m_Waiting = Job{file, backup, std::move(text)};
  }
  m_Wake.notify_one();
}

void AtomicFileWriter::Run() {
  std::unique_lock lock(m_Mutex);
  for (;;) {
    m_Wake.wait(lock, [this] { return m_Stop || m_Waiting; });
    if (!m_Waiting) return;  // stopping with nothing left
    Job job = std::move(*m_Waiting);
    m_Waiting.reset();
    // Set before the lock is released, so Flush cannot see an empty slot and return while this job
    // is still being written.
    m_Busy = true;
    lock.unlock();
    std::string failure;
    const bool ok = WriteNow(job.file, job.text, job.backup, failure);
    lock.lock();
    m_Busy = false;
    ++m_Done;
    // A later success leaves an earlier failure in place until TakeFailure collects it.
    if (!ok) m_Failure = failure;
    if (!m_Waiting) m_Idle.notify_all();
  }
}

void AtomicFileWriter::Flush() {
  std::unique_lock lock(m_Mutex);
  m_Idle.wait(lock, [this] { return !m_Waiting && !m_Busy; });
}

std::optional<std::string> AtomicFileWriter::TakeFailure() {
  std::lock_guard lock(m_Mutex);
  return std::exchange(m_Failure, std::nullopt);
}

int AtomicFileWriter::writesDone() const {
  std::lock_guard lock(m_Mutex);
  return m_Done;
}

}  // namespace platform
