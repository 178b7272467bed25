#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

/// A sound held in memory as signed 16-bit PCM, frames interleaved by channel.
/// Immutable once made, so one clip can be shared by any number of sources. A clip can also
/// be made later: its length is known at once, its samples on first use (or sooner, on a
/// worker thread), so a run that never plays it never pays for it.
class AudioClip {
 public:
  /// Makes the samples of a clip made later; runs once, on any thread.
  using Maker = std::function<std::shared_ptr<const AudioClip>()>;

  /// `samples` holds frames × `channels` values; `channels` is 1 or 2.
  AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate, int channels);
  /// A clip of `frames` frames whose samples `make` produces when they are first needed;
  /// what it makes must have the same length and format.
  AudioClip(std::string name, int64_t frames, int sampleRate, int channels, Maker make);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// The name the clip was made with (logs, the sound bank).
  const std::string& name() const { return m_Name; }
  /// The samples; a clip made later is made now (or waited for) on the first call.
  const std::vector<int16_t>& samples() const;
  /// Whether samples() returns at once.
  bool ready() const;
  /// Starts making the samples on a worker thread (once; nothing for a clip already made).
  /// Where there are no threads (the web build) the samples are made now.
  void MakeInBackground() const;
  int sampleRate() const { return m_SampleRate; }
  int channels() const { return m_Channels; }
  int64_t frameCount() const { return m_Frames; }
  /// Length in seconds.
  double length() const { return static_cast<double>(frameCount()) / m_SampleRate; }

 private:
  void Make() const;

  std::string m_Name;
  int m_SampleRate;
  int m_Channels;
  int64_t m_Frames = 0;
  mutable std::vector<int16_t> m_Samples;
  mutable std::shared_ptr<const AudioClip> m_Made;  // what a later clip's maker made
  mutable Maker m_Make;
  mutable std::once_flag m_Once;
  mutable std::mutex m_WorkerMutex;
  mutable bool m_Done = true;
  mutable std::future<void> m_Worker;  // last member: joined before the rest goes
};

}  // namespace platform
