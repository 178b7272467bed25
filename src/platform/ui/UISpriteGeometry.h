#pragma once
#include "platform/core/Math.h"
#include "platform/ui/UIRect.h"

namespace platform {

class Sprite;
class Texture;

/// What an image needs to know of a sprite: its texture, its uv rectangle (v up, 0 at the
/// texture's bottom row, as all UI quads use) and its size in pixels. A missing sprite
/// gives an untextured 1x1 rectangle.
struct UISpriteGeometry {
  const Texture* texture = nullptr;
  UIRect uv{0.0f, 0.0f, 1.0f, 1.0f};
  Vec2 pixelSize{1.0f};

  /// The geometry of `sprite` (null: the untextured rectangle).
  static UISpriteGeometry Of(const Sprite* sprite);
};

}  // namespace platform
