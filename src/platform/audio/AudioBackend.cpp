/*
 * Keeps each group's volume and pause state and chooses the backend an engine plays through.
 * Setters store the new state, then call a virtual hook that lets the subclass update its voices.
 * Of settles for silence when no backend exists, while Install tries the audio device first.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <atomic>

#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// Starts at 1, so the 0 an AudioSource begins with matches no backend.
std::atomic<uint64_t> g_NextSerial{1};
}

AudioBackend::AudioBackend() : m_Serial(g_NextSerial++) {}

void AudioBackend::SetBusVolume(AudioBus bus, float volume) {
  m_BusVolume[static_cast<int>(bus)] = std::clamp(volume, 0.0f, 1.0f);
  // The mixer's hook reads the volume back through Mixed, so it must already be stored.
  BusVolumeChanged(bus);
}

void AudioBackend::SetBusPaused(AudioBus bus, bool paused) {
  if (m_BusPaused[static_cast<int>(bus)] == paused) return;
  m_BusPaused[static_cast<int>(bus)] = paused;
  BusPausedChanged(bus);
}

AudioBackend& AudioBackend::Of(Engine& engine) {
  if (AudioBackend* backend = engine.TryService<AudioBackend>()) return *backend;
  return engine.SetService<AudioBackend>(std::make_unique<NullAudioBackend>());
}

AudioBackend& AudioBackend::Install(Engine& engine, bool wantSound) {
  if (wantSound) {
    // The device can be open only once: keep a mixer that is already there.
    if (auto* mixer = dynamic_cast<MixerAudioBackend*>(engine.TryService<AudioBackend>())) return *mixer;
    std::string why;
    if (auto mixer = MixerAudioBackend::Open(&why)) return engine.SetService<AudioBackend>(std::move(mixer));
    Log::Warning("no audio device (" + why + "); playing without sound");
  }
  return engine.SetService<AudioBackend>(std::make_unique<NullAudioBackend>());
}

}  // namespace platform
