#pragma once

namespace platform {
class Button;
class Scene;
class Transform;
}  // namespace platform

namespace game {

class Countries;
class UIManager;

/// The screens before a race: the main menu (title, nickname and flag, skins, play), the
/// player preview on its animated container with the menu backdrop and fireworks, and the
/// matchmaking lobby. Wires them into `ui`.
class MenuScreens {
 public:
  /// The menu's buttons that open the skin and country screens.
  struct Buttons {
    platform::Button* skins = nullptr;
    platform::Button* flag = nullptr;
    /// The preview character's skin root, dressed by the skins director.
    platform::Transform* previewSkinRoot = nullptr;
  };
  /// `players` slots in the lobby, the human's own among them.
  static Buttons Build(platform::Scene& scene, UIManager& ui, Countries& countries, int players);
};

}  // namespace game
