#include "platform/audio/AudioClip.h"

#include <stdexcept>

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate, int channels)
    : m_Name(std::move(name)), m_Samples(std::move(samples)), m_SampleRate(sampleRate), m_Channels(channels) {
  if (sampleRate <= 0) throw std::invalid_argument("audio clip " + m_Name + ": sample rate must be positive");
  if (channels != 1 && channels != 2) throw std::invalid_argument("audio clip " + m_Name + ": 1 or 2 channels");
  // A torn last frame would make the mixer read past the end.
  m_Samples.resize(m_Samples.size() - m_Samples.size() % static_cast<size_t>(channels));
}

}  // namespace platform
