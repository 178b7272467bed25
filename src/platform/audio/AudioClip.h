#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// A sound held in memory as signed 16-bit PCM, frames interleaved by channel.
/// Immutable once made, so one clip can be shared by any number of sources.
class AudioClip {
 public:
  /// `samples` holds frames × `channels` values; `channels` is 1 or 2.
  AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate, int channels);

  const std::string& name() const { return m_Name; }
  const std::vector<int16_t>& samples() const { return m_Samples; }
  int sampleRate() const { return m_SampleRate; }
  int channels() const { return m_Channels; }
  int64_t frameCount() const { return static_cast<int64_t>(m_Samples.size()) / m_Channels; }
  /// Length in seconds.
  double length() const { return static_cast<double>(frameCount()) / m_SampleRate; }

 private:
  std::string m_Name;
  std::vector<int16_t> m_Samples;
  int m_SampleRate;
  int m_Channels;
};

}  // namespace platform
