#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Subsystem.h"

namespace platform {

class AudioClip;
class Engine;

/// The two groups the player sets a volume for. Every voice is in one; its volume is its own
/// times its group's.
enum class AudioBus { Effects = 0, Music = 1 };

/// Where audio sources play. One voice per source: a voice plays one clip at a time,
/// restarting it on every Play. Playback runs on the real (unscaled) clock, as a sound
/// card would, and stands still while everything is paused.
class AudioBackend : public Subsystem {
 public:
  /// A voice id; kNoVoice when none could be had.
  using Voice = int;
  static constexpr Voice kNoVoice = -1;

  /// Each backend made gets a serial of its own.
  AudioBackend();

  /// Short name for logs ("mixer", "null").
  virtual const char* Name() const = 0;

  /// A new silent voice, or kNoVoice when the backend has none left.
  virtual Voice CreateVoice() = 0;
  /// Stops the voice and frees it for reuse.
  virtual void DestroyVoice(Voice voice) = 0;

  /// Starts `clip` from its beginning on `voice`, cutting off whatever it played.
  virtual void Play(Voice voice, std::shared_ptr<const AudioClip> clip, bool loop, float volume) = 0;
  /// Stops the voice at once (an idle or unknown voice is ignored).
  virtual void Stop(Voice voice) = 0;
  /// Volume 0–1; takes effect at once on a playing voice.
  virtual void SetVolume(Voice voice, float volume) = 0;
  /// True from Play until Stop or the end of a non-looping clip; a paused voice still plays.
  virtual bool IsPlaying(Voice voice) const = 0;

  /// Puts the voice in a group (voices start in Effects); takes effect at once.
  virtual void SetBus(Voice voice, AudioBus bus) = 0;
  /// Volume 0–1 of a whole group, on top of each voice's own; takes effect at once.
  void SetBusVolume(AudioBus bus, float volume);
  float BusVolume(AudioBus bus) const { return m_BusVolume[static_cast<int>(bus)]; }
  /// Holds a whole group where it is (the game's pause holds the music) or lets it go on;
  /// a voice of a held group that is asked to play starts when the group goes on.
  void SetBusPaused(AudioBus bus, bool paused);
  bool IsBusPaused(AudioBus bus) const { return m_BusPaused[static_cast<int>(bus)]; }

  /// Holds every voice where it is (the window lost focus) or lets them go on.
  virtual void PauseAll(bool paused) = 0;
  virtual bool IsPaused() const = 0;

  /// Tells backends apart even when one is replaced at the same address.
  uint64_t serial() const { return m_Serial; }

 protected:
  /// Lets a backend carry a new group volume to the voices it plays.
  virtual void BusVolumeChanged(AudioBus bus) = 0;
  virtual void BusPausedChanged(AudioBus bus) = 0;
  /// What a voice of `bus` at `volume` sounds at.
  float Mixed(AudioBus bus, float volume) const { return volume * BusVolume(bus); }

 public:
  /// The engine's backend; installs a null backend when none has been installed yet.
  static AudioBackend& Of(Engine& engine);

  /// Installs the mixer backend when `wantSound` and an audio device opens, else the null
  /// backend (one log line says why). Never fails.
  static AudioBackend& Install(Engine& engine, bool wantSound);

 private:
  uint64_t m_Serial;
  float m_BusVolume[2] = {1.0f, 1.0f};
  bool m_BusPaused[2] = {false, false};
};

}  // namespace platform
