/*
 * Plays a clip through one backend voice that is created only when first needed. Calls that need
 * the voice go through Backend(), which makes a new one if the engine's backend has changed,
 * recognised by its serial. Volume and bus live in the settings, so they outlast any voice.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

AudioSource::AudioSource(std::shared_ptr<const AudioClip> clip, Settings settings)
    : m_Clip(std::move(clip)), m_Settings(settings) {
  m_Settings.volume = std::clamp(m_Settings.volume, 0.0f, 1.0f);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == m_Clip) return;
  Stop();
  m_Clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  m_Settings.volume = std::clamp(volume, 0.0f, 1.0f);
  // Without a voice the stored volume is enough, since Play passes it along.
  if (m_Voice != AudioBackend::kNoVoice) Backend().SetVolume(m_Voice, m_Settings.volume);
}

void AudioSource::SetBus(AudioBus bus) {
  m_Settings.bus = bus;
  if (m_Voice != AudioBackend::kNoVoice) Backend().SetBus(m_Voice, bus);
}

void AudioSource::Play() {
  if (!m_Clip || !isActiveAndEnabled()) return;
  // Fetched before m_Voice is read, because this call may assign it.
  AudioBackend& backend = Backend();
  backend.Play(m_Voice, m_Clip, m_Settings.loop, m_Settings.volume);
}

void AudioSource::Stop() {
  if (m_Voice != AudioBackend::kNoVoice) Backend().Stop(m_Voice);
}

bool AudioSource::IsPlaying() const {
  if (m_Voice == AudioBackend::kNoVoice) return false;
  // TryService keeps this query from installing a backend or creating a voice.
  AudioBackend* backend = scene().engine().TryService<AudioBackend>();
  // A replaced backend never played this source's voice.
  if (!backend || backend->serial() != m_BackendSerial) return false;
  return backend->IsPlaying(m_Voice);
}

void AudioSource::OnEnable() {
  if (m_Settings.playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

AudioBackend& AudioSource::Backend() {
  AudioBackend& backend = AudioBackend::Of(scene().engine());
  // A voice number means nothing in another backend, where it could belong to a different source.
  if (m_Voice == AudioBackend::kNoVoice || backend.serial() != m_BackendSerial) {
    m_Voice = backend.CreateVoice();
    m_BackendSerial = backend.serial();
    // New voices start in Effects, so the chosen bus has to be applied again.
    backend.SetBus(m_Voice, m_Settings.bus);
  }
  return backend;
}

void AudioSource::ReleaseVoice() {
  if (m_Voice == AudioBackend::kNoVoice) return;
  AudioBackend* backend = scene().engine().TryService<AudioBackend>();
  // After a replacement the old number is just forgotten, as destroying it here could free another
  // source's voice.
  if (backend && backend->serial() == m_BackendSerial) backend->DestroyVoice(m_Voice);
  m_Voice = AudioBackend::kNoVoice;
}

}  // namespace platform
