#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Template.h"

namespace platform {
class Button;
class Scene;
class Sprite;
}  // namespace platform

namespace game {

class Countries;
class SkinsManager;
class UIManager;

/// The two screens the menu opens: the skin screen (cells, random unlock, the reveal with
/// its apply button) and the country screen (the flag grid). Their cells stand where the
/// authoring layout in assets/ui puts them.
class SelectionScreens {
 public:
  static platform::Template SkinCell();
  static platform::Template CountryCell();
  /// Builds both screens and wires them into `ui` and the menu's skin and flag buttons.
  static void Build(platform::Scene& scene, UIManager& ui, SkinsManager& skins, Countries& countries,
                    const std::filesystem::path& assets, platform::Button& skinsButton, platform::Button& flagButton);
};

}  // namespace game
