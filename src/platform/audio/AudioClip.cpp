/*
 * Holds PCM samples that are either given at construction or produced once on demand. Both
 * samples() and the background worker go through Make, whose once-flag lets one of them run the
 * maker while the other waits. The mutex guards the done flag and the worker handle, so ready()
 * can be asked without waiting for the maker.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Background.h"

namespace platform {

namespace {
void CheckFormat(const std::string& name, int sampleRate, int channels) {
  if (sampleRate <= 0) throw std::invalid_argument("audio clip " + name + ": sample rate must be positive");
  if (channels != 1 && channels != 2) throw std::invalid_argument("audio clip " + name + ": 1 or 2 channels");
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate, int channels)
    : m_Name(std::move(name)), m_SampleRate(sampleRate), m_Channels(channels), m_Samples(std::move(samples)) {
  // Must precede the modulo below, which would divide by zero for 0 channels.
  CheckFormat(m_Name, sampleRate, channels);
  // A torn last frame would make the mixer read past the end.
  m_Samples.resize(m_Samples.size() - m_Samples.size() % static_cast<size_t>(channels));
  // Seven stereo samples were cut to six above, giving 3 frames.
  m_Frames = static_cast<int64_t>(m_Samples.size()) / m_Channels;
}

AudioClip::AudioClip(std::string name, int64_t frames, int sampleRate, int channels, Maker make)
    : m_Name(std::move(name)),
      m_SampleRate(sampleRate),
      m_Channels(channels),
      m_Frames(std::max<int64_t>(frames, 0)),
      m_Make(std::move(make)),
      m_Done(false) {
  CheckFormat(m_Name, sampleRate, channels);
}

AudioClip::~AudioClip() {
  // The worker uses this object, so it must finish before any member is destroyed.
  if (m_Worker.valid()) m_Worker.wait();
}

void AudioClip::Make() const {
  std::call_once(m_Once, [this] {
    if (m_Make) {
      std::shared_ptr<const AudioClip> made = m_Make();
      // Frees whatever the maker captured; it is not needed again.
      m_Make = nullptr;
      // A maker that broke its promise yields silence of the promised length, never a
      // clip whose end the mixer would read past.
      if (made && made->sampleRate() == m_SampleRate && made->channels() == m_Channels &&
          made->frameCount() == m_Frames)
        m_Made = std::move(made);
      else
        m_Samples.assign(static_cast<size_t>(m_Frames * m_Channels), 0);
    }
    // Set last and under the mutex, so a thread that sees ready() return true also sees the
    // finished samples.
    std::lock_guard lock(m_WorkerMutex);
    m_Done = true;
  });
}

const std::vector<int16_t>& AudioClip::samples() const {
  Make();
  return m_Made ? m_Made->samples() : m_Samples;
}

bool AudioClip::ready() const {
  std::lock_guard lock(m_WorkerMutex);
  return m_Done;
}

void AudioClip::MakeInBackground() const {
  std::lock_guard lock(m_WorkerMutex);
  if (m_Done || m_Worker.valid()) return;
  m_Worker = RunInBackground([this] { Make(); });
}

}  // namespace platform
