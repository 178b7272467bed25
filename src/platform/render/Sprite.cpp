/*
 * Ties a pixel rectangle of a texture to the texture coordinates used to draw it. The coordinates
 * are divided out on each call, so they follow the texture's current size.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

namespace platform {

// The lower limit on pixelsPerUnit keeps worldSize from dividing by zero or flipping sign.
Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& pixelRect, const Vec2& pivot, float pixelsPerUnit)
    : m_Texture(std::move(texture)),
      m_Rect(pixelRect),
      m_Pivot(pivot),
      m_PixelsPerUnit(std::max(pixelsPerUnit, 1e-4f)) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  // The size is read here because the next statement moves the texture pointer away.
  const Rect r{0.0f, 0.0f, texture ? static_cast<float>(texture->width()) : 0.0f,
               texture ? static_cast<float>(texture->height()) : 0.0f};
  return std::make_shared<Sprite>(std::move(texture), r, Vec2(0.5f), pixelsPerUnit);
}

Vec2 Sprite::uvMin() const {
  if (!m_Texture || m_Texture->width() == 0 || m_Texture->height() == 0) return Vec2(0.0f);
  // A rect starting at x = 32 in a texture 128 wide gives u = 0.25.
  return Vec2(m_Rect.x / static_cast<float>(m_Texture->width()), m_Rect.y / static_cast<float>(m_Texture->height()));
}

Vec2 Sprite::uvMax() const {
  if (!m_Texture || m_Texture->width() == 0 || m_Texture->height() == 0) return Vec2(1.0f);
  return Vec2(m_Rect.xMax() / static_cast<float>(m_Texture->width()),
              m_Rect.yMax() / static_cast<float>(m_Texture->height()));
}

}  // namespace platform
