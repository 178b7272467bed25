#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioClip;

/// The game's sounds, synthesised in code: no sound files ship with the game. Each clip is
/// made on its first request (or all at once by Preload at start-up) and then shared.
class SoundBank {
 public:
  /// The names of the clips the bank makes.
  static constexpr const char* kMenuMusic = "menu_music";
  static constexpr const char* kRaceMusic = "race_music";
  static constexpr const char* kVictoryMusic = "victory_music";
  static constexpr const char* kButtonClick = "button_click";
  static constexpr const char* kCountdownBeep = "countdown_beep";
  static constexpr const char* kCountdownGo = "countdown_go";
  static constexpr const char* kSpeedWhoosh = "speed_whoosh";
  static constexpr const char* kBodyDrop = "body_drop";
  static constexpr const char* kBumpPop = "bump_pop";
  static constexpr const char* kJumpBoing = "jump_boing";
  static constexpr const char* kKnockoutWhistle = "knockout_whistle";
  static constexpr const char* kRespawnSparkle = "respawn_sparkle";
  static constexpr const char* kFinishJingle = "finish_jingle";
  static constexpr const char* kDoorKnock = "door_knock";
  static constexpr const char* kTileCrack = "tile_crack";
  static constexpr const char* kBallBonk = "ball_bonk";
  static constexpr const char* kCoinsChime = "coins_chime";

  /// Every clip name, music first.
  static const std::vector<std::string>& Names();
  /// True for the clips made to repeat seamlessly (the music).
  static bool IsLoop(std::string_view name);

  /// The named clip; nullptr for a name the bank does not know.
  static std::shared_ptr<const AudioClip> Get(std::string_view name);
  /// Synthesises every clip now, so no first play has to wait for it.
  static void Preload();
  /// Starts making the music loops on worker threads; plays asked for meanwhile start as
  /// soon as their loop is ready.
  static void MakeMusicInBackground();
};

}  // namespace platform
