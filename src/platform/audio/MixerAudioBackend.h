#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace platform {

/// Real sound through SDL2_mixer: one mixer channel per voice, grown as voices are created,
/// so a play never depends on finding a free channel. Clips are turned into mixer chunks in
/// the device format on their first play and released once no one holds the clip.
class MixerAudioBackend : public AudioBackend {
 public:
  /// Opens the default audio device; nullptr (and the reason in `error`) when there is none
  /// or another mixer backend already has it.
  static std::unique_ptr<MixerAudioBackend> Open(std::string* error);
  ~MixerAudioBackend() override;

  const char* Name() const override { return "mixer"; }

  Voice CreateVoice() override;
  void DestroyVoice(Voice voice) override;
  void Play(Voice voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) override;
  void Stop(Voice voice) override;
  void SetVolume(Voice voice, float volume) override;
  bool IsPlaying(Voice voice) const override;
  void SetBus(Voice voice, AudioBus bus) override;
  void PauseAll(bool paused) override;
  bool IsPaused() const override;

  /// The mixer's volume of the voice's channel, 0–1 (0 for an unknown voice).
  float ChannelVolume(Voice voice) const;
  /// Mixer channels allocated now (always at least the voices in use).
  int ChannelCount() const;
  /// Clips held as mixer chunks now.
  int CachedClipCount() const;

  // Subsystem: frees chunks of clips that nobody holds any more.
  void EndFrame() override;

 protected:
  void BusVolumeChanged(AudioBus bus) override;
  void BusPausedChanged(AudioBus bus) override;

 private:
  struct Impl;
  void ApplyVolume(Voice voice);
  /// Held by the global pause or by its group's.
  bool Held(Voice voice) const;
  /// Lets a held voice go on: what it was playing resumes, a play asked for meanwhile starts.
  void Release(Voice voice);
  explicit MixerAudioBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m;
};

}  // namespace platform
