#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Sprite.h"

namespace platform {

/// A sprite drawn as a quad in its object's XY plane (seen from either side), tinted by
/// `color` (alpha fades it). Its size is the sprite's world size times the object's scale.
class SpriteRenderer : public Component {
 public:
  /// The sprite drawn (none: nothing), its tint (RGBA 0–1) and mirroring.
  std::shared_ptr<Sprite> sprite;
  Vec4 color{1.0f};
  bool flipX = false;
  bool flipY = false;

  /// The four world corners: top-left, top-right, bottom-right, bottom-left.
  void WorldCorners(Vec3 out[4]) const;
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
