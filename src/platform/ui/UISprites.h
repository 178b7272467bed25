#pragma once
#include <memory>

namespace platform {

class Image;
class Sprite;

/// White shapes drawn in code for the UI (tint them with the image colour): rounded panels
/// and buttons without any art files, and discs and rings for the joystick and badges.
class UISprites {
 public:
  /// Corner radius, in pixels, of the rounded-rectangle sprite (and its slice border).
  static constexpr float kCornerRadius = 32.0f;

  /// A rounded rectangle meant to be drawn sliced with a border of kCornerRadius.
  static const std::shared_ptr<Sprite>& RoundedRect();
  /// An anti-aliased disc.
  static const std::shared_ptr<Sprite>& Circle();
  /// An anti-aliased ring (a disc with a hole of 70% of its radius).
  static const std::shared_ptr<Sprite>& Ring();

  /// Makes `image` a sliced rounded rectangle with corners of `cornerRadius` canvas units.
  static void MakeRounded(Image& image, float cornerRadius);
};

}  // namespace platform
