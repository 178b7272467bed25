/*
 * Stands in for a sound card by arithmetic alone: a voice is an index into m_Voices, and PreFrame
 * moves the playing voices on by the unscaled frame time. Play and Stop set a voice's state,
 * Advance counts its position and ends or wraps it, and the queries read the result. Voice calls
 * go through Find, so an unknown or destroyed voice is ignored or reads as silent. Nothing here
 * locks, so calls from several threads must not overlap.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"

namespace platform {

AudioBackend::Voice NullAudioBackend::CreateVoice() {
  Voice voice;
  if (!m_FreeVoices.empty()) {
    voice = m_FreeVoices.back();
    m_FreeVoices.pop_back();
  } else {
    voice = static_cast<Voice>(m_Voices.size());
    m_Voices.emplace_back();
  }
  m_Voices[voice] = VoiceState{};
  m_Voices[voice].inUse = true;
  return voice;
}

void NullAudioBackend::DestroyVoice(Voice voice) {
  if (VoiceState* v = Find(voice)) {
    *v = VoiceState{};
    // Find fails once inUse is cleared, so destroying a voice twice cannot list its index twice
    // and give one slot to two owners.
    m_FreeVoices.push_back(voice);
  }
}

void NullAudioBackend::Play(Voice voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) {
  VoiceState* v = Find(voice);
  if (!v) return;
  v->frames = 0.0;
  v->loop = loop;
  v->volume = std::clamp(volume, 0.0f, 1.0f);
  // An empty clip ends as soon as it starts, as it would on a mixer channel.
  v->playing = clip && clip->frameCount() > 0;
  // Moved last, because the line above still reads the clip.
  v->clip = std::move(clip);
}

void NullAudioBackend::Stop(Voice voice) {
  if (VoiceState* v = Find(voice)) {
    v->playing = false;
    v->frames = 0.0;
  }
}

void NullAudioBackend::SetVolume(Voice voice, float volume) {
  if (VoiceState* v = Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool NullAudioBackend::IsPlaying(Voice voice) const {
  const VoiceState* v = Find(voice);
  return v && v->playing;
}

void NullAudioBackend::SetBus(Voice voice, AudioBus bus) {
  if (VoiceState* v = Find(voice)) v->bus = bus;
}

float NullAudioBackend::MixedVolumeOf(Voice voice) const {
  const VoiceState* v = Find(voice);
  return v ? Mixed(v->bus, v->volume) : 0.0f;
}

float NullAudioBackend::VolumeOf(Voice voice) const {
  const VoiceState* v = Find(voice);
  return v ? v->volume : 0.0f;
}

double NullAudioBackend::PositionOf(Voice voice) const {
  const VoiceState* v = Find(voice);
  // Play sets playing only with a non-empty clip, so a playing voice has one to read.
  return v && v->playing ? v->frames / v->clip->sampleRate() : 0.0;
}

void NullAudioBackend::Advance(double seconds) {
  if (m_Paused || seconds <= 0.0) return;
  for (VoiceState& v : m_Voices) {
    if (!v.playing || IsBusPaused(v.bus)) continue;
    const double total = static_cast<double>(v.clip->frameCount());
    v.frames += seconds * v.clip->sampleRate();
    // The tolerance absorbs rounding of frame times that add up to exactly the clip length.
    if (v.frames < total - 1e-6) continue;
    if (v.loop) {
      // Keeps the overshoot: a 100-frame clip that has reached 250 goes on from 50.
      v.frames = std::fmod(v.frames, total);
    } else {
      v.playing = false;
      v.frames = 0.0;
    }
  }
}

void NullAudioBackend::PreFrame() { Advance(Time::unscaledDeltaTime()); }

NullAudioBackend::VoiceState* NullAudioBackend::Find(Voice voice) {
  if (voice < 0 || voice >= static_cast<Voice>(m_Voices.size()) || !m_Voices[voice].inUse) return nullptr;
  return &m_Voices[voice];
}

const NullAudioBackend::VoiceState* NullAudioBackend::Find(Voice voice) const {
  return const_cast<NullAudioBackend*>(this)->Find(voice);
}

}  // namespace platform
