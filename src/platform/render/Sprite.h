#pragma once
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace platform {

/// A rectangle of a texture drawn as an image: flags, skin icons, UI pictures.
class Sprite {
 public:
  /// `pixelRect` in texture pixels (top-left origin); `pivot` in 0..1 of the rect
  /// (0.5, 0.5 is the centre); `pixelsPerUnit` sets its world size on a SpriteRenderer.
  Sprite(std::shared_ptr<Texture> texture, const Rect& pixelRect, const Vec2& pivot = Vec2(0.5f),
         float pixelsPerUnit = 100.0f);
  /// The whole texture as one sprite.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);

  /// The texture (shared), the pixel rect, the pivot and the pixels per world unit.
  const std::shared_ptr<Texture>& texture() const { return m_Texture; }
  const Rect& rect() const { return m_Rect; }
  const Vec2& pivot() const { return m_Pivot; }
  float pixelsPerUnit() const { return m_PixelsPerUnit; }
  /// Texture coordinates of the rect's top-left and bottom-right corners (v down).
  Vec2 uvMin() const;
  Vec2 uvMax() const;
  /// Size in world units (rect size / pixels per unit).
  Vec2 worldSize() const { return Vec2(m_Rect.width, m_Rect.height) / m_PixelsPerUnit; }

  /// For logs and tests.
  std::string name;

 private:
  std::shared_ptr<Texture> m_Texture;
  Rect m_Rect;
  Vec2 m_Pivot;
  float m_PixelsPerUnit;
};

}  // namespace platform
