#pragma once

namespace game {

/// The keys under which the player's progress and choices are stored, each spelled only here:
/// a key that changes loses what every device has saved under it.
struct StoredKeys {
  static constexpr const char* kCoins = "coins";
  static constexpr const char* kTrophys = "trophys";
  static constexpr const char* kTotalGames = "total_games";
  static constexpr const char* kSkin = "skin";
  static constexpr const char* kUnlockedSkins = "unlocked_skins";
  static constexpr const char* kNickname = "nickname";
  static constexpr const char* kPlayerCountry = "PlayerCountry";

  // The player's settings, beside the progress. Older builds keep them without reading them.
  static constexpr const char* kMusicVolume = "music_volume";      // 0–1
  static constexpr const char* kEffectsVolume = "effects_volume";  // 0–1
  static constexpr const char* kMusicMuted = "music_muted";        // 0 or 1
  static constexpr const char* kEffectsMuted = "effects_muted";    // 0 or 1
  static constexpr const char* kReducedMotion = "reduced_motion";  // 0 or 1
  static constexpr const char* kVibration = "vibration";           // 0 or 1
  static constexpr const char* kLanguage = "language";             // "English", "Spanish"…; absent: the device's
  // The graphics quality is the renderer's own key, "render_quality" (0 low, 1 medium, 2 high).
};

}  // namespace game
