#pragma once
#include <memory>

namespace platform {
class Sprite;
}

namespace game {

/// Interface pictures drawn in code once and shared: soft circles, rounded panels, icons.
class UISprites {
 public:
  /// A white disc with a soft edge (tint it with the image colour).
  static std::shared_ptr<platform::Sprite> Circle();
  /// A white ring.
  static std::shared_ptr<platform::Sprite> Ring();
  /// A white rounded rectangle for sliced images (border 24 px).
  static std::shared_ptr<platform::Sprite> RoundedPanel();
  static std::shared_ptr<platform::Sprite> Coin();
  static std::shared_ptr<platform::Sprite> Trophy();
  /// A pointing finger over a tap ring, for the first-game tutorial.
  static std::shared_ptr<platform::Sprite> TapHint();
  /// A rounded arrow pointing down, with a dark outline (the marker over the player).
  static std::shared_ptr<platform::Sprite> DownArrow();
  /// A gold padlock (a locked skin).
  static std::shared_ptr<platform::Sprite> Lock();
  /// A white tick on a green disc (the current choice).
  static std::shared_ptr<platform::Sprite> Check();
  /// Pale wedges fading outwards (turns behind a newly unlocked skin).
  static std::shared_ptr<platform::Sprite> Sunburst();
};

}  // namespace game
