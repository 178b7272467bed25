#include "platform/ui/UISpriteGeometry.h"

#include "platform/render/Sprite.h"

namespace platform {

UISpriteGeometry UISpriteGeometry::Of(const Sprite* sprite) {
  UISpriteGeometry g;
  if (!sprite || !sprite->texture()) return g;
  g.texture = sprite->texture().get();
  // The sprite's uvs run top-left to bottom-right with v down; flip to v up.
  const Vec2 a = sprite->uvMin(), b = sprite->uvMax();
  g.uv = {a.x, 1.0f - b.y, b.x - a.x, b.y - a.y};
  g.pixelSize = Vec2(sprite->rect().width, sprite->rect().height);
  if (g.pixelSize.x <= 0.0f || g.pixelSize.y <= 0.0f) g.pixelSize = Vec2(1.0f);
  return g;
}

}  // namespace platform
