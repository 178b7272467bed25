#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace platform {

class AudioClip;

/// Plays one clip on its own voice of the engine's audio backend. Play always starts the
/// clip from its beginning; the source stops when its object is deactivated or destroyed.
class AudioSource : public Component {
 public:
  /// How the source plays; volume 0–1.
  struct Settings {
    bool loop = false;
    float volume = 1.0f;
    /// Play whenever the source becomes active and enabled (scene start, SetActive(true)).
    bool playOnAwake = false;
    /// Whose volume setting it follows.
    AudioBus bus = AudioBus::Effects;
  };

  /// Without a clip (Play does nothing until SetClip); or with one.
  AudioSource() = default;
  AudioSource(std::shared_ptr<const AudioClip> clip, Settings settings);

  /// The clip, shared with its other users.
  const std::shared_ptr<const AudioClip>& clip() const { return m_Clip; }
  /// A different clip stops the source; the new one plays on the next Play.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  /// Whether the clip repeats until Stop.
  bool loop() const { return m_Settings.loop; }
  /// Applies from the next Play.
  void SetLoop(bool loop) { m_Settings.loop = loop; }

  /// Volume 0–1.
  float volume() const { return m_Settings.volume; }
  /// Clamped to 0–1; a playing sound changes at once (fades set it every frame).
  void SetVolume(float volume);

  /// Whose volume setting the source follows.
  AudioBus bus() const { return m_Settings.bus; }
  void SetBus(AudioBus bus);
  /// The voice on the engine's backend (kNoVoice before the first play or volume change).
  AudioBackend::Voice voice() const { return m_Voice; }

  /// Whether the source plays each time it becomes active and enabled.
  bool playOnAwake() const { return m_Settings.playOnAwake; }
  void SetPlayOnAwake(bool play) { m_Settings.playOnAwake = play; }

  /// Starts the clip from its beginning (also when it is already playing). Does nothing
  /// without a clip or while the source is inactive or disabled.
  void Play();
  void Stop();
  bool IsPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// The backend with this source's voice in it, creating the voice on first use or when the
  /// backend has been replaced.
  AudioBackend& Backend();
  void ReleaseVoice();

  std::shared_ptr<const AudioClip> m_Clip;
  Settings m_Settings;
  AudioBackend::Voice m_Voice = AudioBackend::kNoVoice;
  uint64_t m_BackendSerial = 0;
};

}  // namespace platform
