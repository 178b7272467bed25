#pragma once

namespace platform {
class Scene;
}

namespace game {

class GameManager;
class SoundManager;
class UIManager;

/// The overlays above the race and the menu: the pause button and overlay with its leave
/// question, the settings screen with its credits page (opened from the pause overlay and
/// from the menu's gear), and the Escape / back handling of every screen. Wires them to the
/// match director and the sound director.
class PauseScreens {
 public:
  static void Build(platform::Scene& scene, UIManager& ui, GameManager& gm, SoundManager& sound);
};

}  // namespace game
