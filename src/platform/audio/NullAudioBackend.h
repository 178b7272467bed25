#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

/// Plays nothing, but keeps each voice's position on the engine's unscaled clock so that
/// headless runs and tests see the same playing state a sound card would give.
class NullAudioBackend : public AudioBackend {
 public:
  const char* Name() const override { return "null"; }

  Voice CreateVoice() override;
  void DestroyVoice(Voice voice) override;
  void Play(Voice voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
  void Stop(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  bool IsPlaying(Voice voice) const override;
  void SetBus(Voice voice, AudioBus bus) override;
  void PauseAll(bool paused) override { m_Paused = paused; }
  bool IsPaused() const override { return m_Paused; }

  /// Volume last set on the voice (0 for an unknown voice).
  float VolumeOf(Voice voice) const;
  /// What the voice would sound at: its own volume times its group's.
  float MixedVolumeOf(Voice voice) const;
  /// Seconds played into the current clip (0 when stopped).
  double PositionOf(Voice voice) const;
  /// Voices created and not yet destroyed.
  int VoicesInUse() const { return static_cast<int>(m_Voices.size() - m_FreeVoices.size()); }

  /// Moves every playing voice on by `seconds`; the engine calls it once per frame.
  void Advance(double seconds);

  // Subsystem: before anything else in the frame reads the playing state.
  int Priority() const override { return -90; }
  void PreFrame() override;

 protected:
  void BusVolumeChanged(AudioBus) override {}  // MixedVolumeOf reads the group's volume
  void BusPausedChanged(AudioBus) override {}  // Advance reads it

 private:
  struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    double frames = 0.0;  // position, in sample frames of the clip
    float volume = 1.0f;
    AudioBus bus = AudioBus::Effects;
    bool loop = false;
    bool playing = false;
    bool inUse = false;
  };
  VoiceState* Find(Voice voice);
  const VoiceState* Find(Voice voice) const;

  std::vector<VoiceState> m_Voices;
  std::vector<Voice> m_FreeVoices;
  bool m_Paused = false;
};

}  // namespace platform
