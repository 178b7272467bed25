#pragma once
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"

namespace platform {
class AudioSource;
}

namespace game {

class AudioSourcesPool;
class BeginGameCountDown;
class GameManager;
class Player;
class UIManager;

/// Music and interface sounds: starts, stops and fades the scene's audio sources.
class SoundManager : public platform::Component {
 public:
  static inline SoundManager* s_Instance = nullptr;
  /// Lives for the whole run, so a victory tune plays on over the reloaded menu.
  static inline platform::Ref<platform::AudioSource> s_VictoryMusic;

  platform::Ref<platform::AudioSource> m_MainMenuMusic;
  platform::Ref<platform::AudioSource> m_GameMusic;
  platform::Ref<platform::AudioSource> m_ButtonSound;
  platform::Ref<platform::AudioSource> m_SpeedTriggerSound;
  platform::Ref<platform::AudioSource> m_BeginGameCountdownSound;
  platform::Ref<platform::AudioSource> m_BeginGameCountdownGOSound;
  platform::Template m_VictoryMusicPrefab;
  /// Short effects by kind ("jump", "knockout", "respawn", "finish", "door_bump",
  /// "tile_fall", "ball_hit", "coins"): a pool of copies each, so overlapping plays ring on.
  std::map<std::string, platform::Ref<AudioSourcesPool>> m_Effects;
  /// Others' effects fade with their distance from the human: full within `m_EffectsNear`
  /// metres, silent from `m_EffectsFar` on.
  float m_EffectsNear = 6.0f;
  float m_EffectsFar = 30.0f;
  /// Every effect started, with its kind (the speed-zone sound as "speed"): run summaries count them.
  static inline platform::Event<const std::string&> onEffectPlayed;

  void Awake() override;
  void OnDestroy() override {
    if (s_Instance == this) s_Instance = nullptr;
  }
  void Start() override;
  /// The race music stops with the stage; the countdown beeps and starts it.
  void Listen(GameManager& gm);
  void Listen(BeginGameCountDown& countdown);
  /// The coin counter chimes as a payout lands on it.
  void Listen(UIManager& ui);

  /// One copy of the kind's effect at `strength` (0–1) of its volume.
  void PlayEffect(const std::string& kind, float strength = 1.0f);
  /// An effect at a point of the course, fainter the further it is from the human.
  void PlayEffectAt(const std::string& kind, const platform::Vec3& where);
  /// A character's moment: the human's at full strength, a bot's by its distance.
  void PlayCharacterEffect(const std::string& kind, const Player& character);

  void PlayButtonSound();
  void PlaySpeedTriggerSound();
  void PlayBeginGameCountdownSound();
  void PlayBeginGameCountdownGOSound();
  void PlayGameMusic();
  void StopGameMusic();
  void StopMainMenuMusic();
  void PlayVictoryMusic();
  void StopVictoryMusic();
  void VolumeLerp(platform::Ref<platform::AudioSource> _audioSource, float _targetVolume, float _time, bool _stop);

  /// Whether the run-long victory music exists and plays.
  static bool IsVictoryMusicPlaying();

  /// The player's mix: a volume 0–1 and a mute for music and for effects, each applied to the
  /// mixer and stored at once. A mute keeps the volume for when it is lifted.
  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  void SetMusicMuted(bool muted);
  void SetEffectsMuted(bool muted);
  float MusicVolume() const { return m_MusicVolume; }
  float EffectsVolume() const { return m_EffectsVolume; }
  bool IsMusicMuted() const { return m_MusicMuted; }
  bool IsEffectsMuted() const { return m_EffectsMuted; }

 private:
  void ApplyMix();

  float m_MusicVolume = 1.0f;
  float m_EffectsVolume = 1.0f;
  bool m_MusicMuted = false;
  bool m_EffectsMuted = false;

  platform::Routine volumeLerp(platform::Ref<platform::AudioSource> _audioSource, float _targetVolume, float _time,
                               bool _stop);
  platform::Routine gameMusicVolume();
};

}  // namespace game
