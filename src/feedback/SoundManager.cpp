/*
 * Turns game, menu and countdown events into sounds, and keeps the player's volume and mute
 * settings. Awake loads the settings and applies them to the music and effects buses, and each
 * setter updates the field, the bus and the store in that order. Short effects go through named
 * pools at a strength that falls with distance from the human, while music tracks are single
 * sources faded by a shared routine. The victory music is held in a static reference, so it
 * outlives a scene and its manager.
 */
#include "feedback/SoundManager.h"

#include <algorithm>
#include <string>

#include "characters/Player.h"
#include "feedback/AudioSourcesPool.h"
#include "frontend/UIManager.h"
#include "match/BeginGameCountDown.h"
#include "match/GameManager.h"
#include "match/StoredKeys.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"

namespace game {

using platform::AudioSource;
using platform::Ref;

namespace {
void PlaySource(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.Get()) s->Play();
}

void Warn(const char* key, const std::string& what) {
  platform::Log::Warning(std::string("settings: '") + key + "' " + what + "; the default is used");
}

// A missing key gives full volume silently, while a stored 1.4 is reported and replaced by 1. NaN
// fails both comparisons and so takes the default too.
float StoredVolume(const char* key) {
  if (!platform::Settings::HasKey(key)) return 1.0f;
  const float v = platform::Settings::GetFloat(key, 1.0f);
  if (v >= 0.0f && v <= 1.0f) return v;
  Warn(key, "is outside 0 to 1");
  return 1.0f;
}

// Only 0 and 1 are accepted; a stored 2 is reported and read as false, so a bad value leaves the
// sound on.
bool StoredFlag(const char* key) {
  if (!platform::Settings::HasKey(key)) return false;
  const int v = platform::Settings::GetInt(key, 0);
  if (v == 0 || v == 1) return v == 1;
  Warn(key, "is neither 0 nor 1");
  return false;
}

// The argument's type picks the overload and with it the stored type, which must match the reader:
// float for volumes, int for flags. Passing an int or a double would be ambiguous and not compile.
void Store(const char* key, float value) {
  platform::Settings::SetFloat(key, value);
  platform::Settings::Save();
}

void Store(const char* key, bool value) {
  platform::Settings::SetInt(key, value ? 1 : 0);
  platform::Settings::Save();
}
}  // namespace

void SoundManager::Awake() {
  s_Instance = this;
  m_MusicVolume = StoredVolume(StoredKeys::kMusicVolume);
  m_EffectsVolume = StoredVolume(StoredKeys::kEffectsVolume);
  m_MusicMuted = StoredFlag(StoredKeys::kMusicMuted);
  m_EffectsMuted = StoredFlag(StoredKeys::kEffectsMuted);
  ApplyMix();
}

// Muting only zeroes the bus and leaves the volume field alone, so a volume of 0.6 comes back as
// 0.6 when the mute is lifted.
void SoundManager::ApplyMix() {
  platform::AudioBackend& mixer = platform::AudioBackend::Of(scene().engine());
  mixer.SetBusVolume(platform::AudioBus::Music, m_MusicMuted ? 0.0f : m_MusicVolume);
  mixer.SetBusVolume(platform::AudioBus::Effects, m_EffectsMuted ? 0.0f : m_EffectsVolume);
}

void SoundManager::SetMusicVolume(float volume) {
  // Clamping before the store keeps the saved value within the range StoredVolume accepts at the
  // next start.
  m_MusicVolume = std::clamp(volume, 0.0f, 1.0f);
  ApplyMix();
  Store(StoredKeys::kMusicVolume, m_MusicVolume);
}

void SoundManager::SetEffectsVolume(float volume) {
  m_EffectsVolume = std::clamp(volume, 0.0f, 1.0f);
  ApplyMix();
  Store(StoredKeys::kEffectsVolume, m_EffectsVolume);
}

void SoundManager::SetMusicMuted(bool muted) {
  m_MusicMuted = muted;
  ApplyMix();
  Store(StoredKeys::kMusicMuted, muted);
}

void SoundManager::SetEffectsMuted(bool muted) {
  m_EffectsMuted = muted;
  ApplyMix();
  Store(StoredKeys::kEffectsMuted, muted);
}

void SoundManager::Start() {
  // Only buttons found at this moment get the click sound; one created later has to be wired by
  // its creator.
  for (platform::Button* button : scene().FindObjectsOfType<platform::Button>(true)) {
    Ref<SoundManager> self(this);
    button->onClick.AddListener([self] {
      if (SoundManager* s = self.Get()) s->PlayButtonSound();
    });
  }
  // The source is created once and kept across scene loads, so a later manager finds the reference
  // set and does not start a second copy.
  if (!s_VictoryMusic && m_VictoryMusicPrefab) {
    platform::GameObject* go = scene().Instantiate(m_VictoryMusicPrefab);
    go->DontDestroyOnLoad();
    s_VictoryMusic = go->GetComponent<AudioSource>();
    UIManager::s_VictoryMusic = s_VictoryMusic;
  }
  // Victory music carried over from the last scene keeps the menu track from starting on top of
  // it.
  if (!IsVictoryMusicPlaying()) PlaySource(m_MainMenuMusic);
}

void SoundManager::Listen(GameManager& gm) {
  Ref<SoundManager> self(this);
  gm.onStageFinalized.AddPersistentListener([self] {
    if (SoundManager* s = self.Get()) s->StopGameMusic();
  });
  // The player's pause holds the music where it is; clicks of the overlay still sound.
  gm.onPauseChanged.AddPersistentListener([self](bool paused) {
    if (SoundManager* s = self.Get())
      platform::AudioBackend::Of(s->scene().engine()).SetBusPaused(platform::AudioBus::Music, paused);
  });
  gm.onCharacterRespawned.AddPersistentListener([self](Player& character) {
    if (SoundManager* s = self.Get()) s->PlayCharacterEffect("respawn", character);
  });
  gm.onCharacterFinished.AddPersistentListener([self](Player& character) {
    if (SoundManager* s = self.Get()) s->PlayCharacterEffect("finish", character);
  });
  gm.onCharacterKnockedOut.AddPersistentListener([self](Player& character) {
    if (SoundManager* s = self.Get()) s->PlayCharacterEffect("knockout", character);
  });
}

void SoundManager::Listen(UIManager& ui) {
  Ref<SoundManager> self(this);
  ui.onCoinStep.AddPersistentListener([self] {
    if (SoundManager* s = self.Get()) s->PlayEffect("coins", 0.7f);
  });
}

// The event is raised only when a copy really started, so listeners hear nothing of an unknown
// kind or a pool with no idle copy.
void SoundManager::PlayEffect(const std::string& kind, float strength) {
  auto it = m_Effects.find(kind);
  AudioSourcesPool* pool = it == m_Effects.end() ? nullptr : it->second.Get();
  if (pool && pool->PlayAtVolume(strength)) onEffectPlayed.Invoke(kind);
}

namespace {
platform::Vec3 CharacterPosition(const Player& p) {
  // The movement controller's position is preferred to the player object's own, which is the
  // fallback when there is no controller.
  const platform::CharacterMovementController* c = p.movementController.Get();
  return c ? c->transform().position() : p.transform().position();
}
}  // namespace

void SoundManager::PlayEffectAt(const std::string& kind, const platform::Vec3& where) {
  const GameManager* gm = GameManager::Instance;
  const Player* human = gm ? gm->player.Get() : nullptr;
  if (!human) {
    PlayEffect(kind);
    return;
  }
  const float d = glm::distance(where, CharacterPosition(*human));
  // t runs from 0 at the near distance to 1 at the far one; the floor of 0.01 prevents a division
  // by zero when both are equal.
  const float t = std::clamp((d - m_EffectsNear) / std::max(m_EffectsFar - m_EffectsNear, 0.01f), 0.0f, 1.0f);
  // Squaring makes the sound drop quickly at first: halfway between near and far it plays at 0.25.
  // The cut-off of 0.02 is reached at a t of about 0.86, so faint plays do not occupy a copy.
  const float strength = (1.0f - t) * (1.0f - t);
  if (strength > 0.02f) PlayEffect(kind, strength);  // out of earshot
}

void SoundManager::PlayCharacterEffect(const std::string& kind, const Player& character) {
  // The human's own effects skip the distance rule and play at full strength.
  if (character.isPlayer)
    PlayEffect(kind);
  else
    PlayEffectAt(kind, CharacterPosition(character));
}

void SoundManager::Listen(BeginGameCountDown& countdown) {
  Ref<SoundManager> self(this);
  countdown.onCount.AddPersistentListener([self] {
    if (SoundManager* s = self.Get()) s->PlayBeginGameCountdownSound();
  });
  countdown.onGo.AddPersistentListener([self] {
    if (SoundManager* s = self.Get()) s->PlayBeginGameCountdownGOSound();
  });
  countdown.onRaceMusic.AddPersistentListener([self] {
    if (SoundManager* s = self.Get()) s->PlayGameMusic();
  });
}

bool SoundManager::IsVictoryMusicPlaying() {
  AudioSource* s = s_VictoryMusic.Get();
  return s && s->IsPlaying();
}

void SoundManager::PlayButtonSound() { PlaySource(m_ButtonSound); }
void SoundManager::PlaySpeedTriggerSound() {
  PlaySource(m_SpeedTriggerSound);
  // The source is asked whether it is playing, so a missing or silent one raises no event.
  if (AudioSource* s = m_SpeedTriggerSound.Get(); s && s->IsPlaying()) onEffectPlayed.Invoke("speed");
}
void SoundManager::PlayBeginGameCountdownSound() { PlaySource(m_BeginGameCountdownSound); }
void SoundManager::PlayBeginGameCountdownGOSound() { PlaySource(m_BeginGameCountdownGOSound); }

void SoundManager::PlayGameMusic() {
  if (AudioSource* s = m_GameMusic.Get()) {
    // An earlier fade may have left this source at volume 0, so it is raised again before playing.
    s->SetVolume(1.0f);
    s->Play();
  }
  StartRoutine(gameMusicVolume());
}

void SoundManager::StopGameMusic() { VolumeLerp(m_GameMusic, 0.0f, 2.0f, true); }

void SoundManager::StopMainMenuMusic() {
  if (AudioSource* s = m_MainMenuMusic.Get(); s && s->IsPlaying()) VolumeLerp(m_MainMenuMusic, 0.0f, 3.0f, true);
}

void SoundManager::PlayVictoryMusic() {
  if (AudioSource* s = s_VictoryMusic.Get()) {
    s->SetVolume(1.0f);
    s->Play();
  }
}

void SoundManager::StopVictoryMusic() {
  if (IsVictoryMusicPlaying()) VolumeLerp(s_VictoryMusic, 0.0f, 3.0f, true);
}

void SoundManager::VolumeLerp(Ref<AudioSource> _audioSource, float _targetVolume, float _time, bool _stop) {
  StartRoutine(volumeLerp(_audioSource, _targetVolume, _time, _stop));
}

// Moves the volume in a straight line from its current value: from 1 to 0 over 2 seconds, it
// stands at 0.75 after half a second. The Ref is taken by value so the routine keeps its own copy
// across frames, and it is resolved again after each wait because the source may have gone. A time
// of 0 skips the loop, and the division with it, and sets the target at once.
platform::Routine SoundManager::volumeLerp(Ref<AudioSource> _audioSource, float _targetVolume, float _time,
                                           bool _stop) {
  AudioSource* s = _audioSource.Get();
  if (!s) co_return;
  const float start = s->volume();
  float timer = 0.0f;
  while (timer < _time) {
    if (AudioSource* a = _audioSource.Get()) a->SetVolume(start + (_targetVolume - start) * (timer / _time));
    timer += platform::Time::deltaTime();
    co_await platform::NextFrame();
  }
  if (AudioSource* a = _audioSource.Get()) {
    // The loop ends before writing the exact target, so it is set here, ahead of any stop.
    a->SetVolume(_targetVolume);
    if (_stop) a->Stop();
  }
}

// The track plays 5 seconds at full volume, then sinks over 3 more, reaching half volume about 8
// seconds after it started.
platform::Routine SoundManager::gameMusicVolume() {
  co_await platform::WaitForSeconds(5.0f);
  VolumeLerp(m_GameMusic, 0.5f, 3.0f, false);
}

}  // namespace game
