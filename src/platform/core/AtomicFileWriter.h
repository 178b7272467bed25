#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

/// Replaces one file's contents on a thread of its own, so the caller never waits for the
/// disk: the text goes to a temporary file that is flushed to disk, the old file is kept as
/// the backup, the temporary is renamed over the file and the folder is flushed too. A crash
/// at any point leaves the last complete file (or its backup). A write handed over while one
/// is in flight waits for it; a newer one replaces it, so only the latest is written next.
/// Where there are no threads (the browser build) Write does the work at once.
class AtomicFileWriter {
 public:
  AtomicFileWriter();
  /// Waits for what was handed over.
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  /// Hands `text` over to be written to `file`, keeping the old file as `backup` (none when empty).
  void Write(const std::filesystem::path& file, std::string text, const std::filesystem::path& backup);
  /// Waits until everything handed over is on disk (or failed).
  void Flush();
  /// The warning of a write that failed since the last call, if any (for the caller's thread
  /// to log).
  std::optional<std::string> TakeFailure();
  /// Writes done so far (tests and benchmarks).
  int writesDone() const;

  /// The steps of one write, on the calling thread; false with `failure` set when the disk
  /// refused it.
  static bool WriteNow(const std::filesystem::path& file, const std::string& text, const std::filesystem::path& backup,
                       std::string& failure);

 private:
  struct Job {
    std::filesystem::path file, backup;
    std::string text;
  };
  void Run();

  mutable std::mutex m_Mutex;
  std::condition_variable m_Wake, m_Idle;
  std::optional<Job> m_Waiting;
  bool m_Busy = false;
  bool m_Stop = false;
  int m_Done = 0;
  std::optional<std::string> m_Failure;
  std::thread m_Thread;  // last: started once the rest is ready
};

}  // namespace platform
