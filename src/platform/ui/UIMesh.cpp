/*
 * Converts local corners to screen pixels and appends quads stamped with the current clip, so
 * matrix and clip must be set before a graphic adds its quads.
 */
#include "platform/ui/UIMesh.h"

namespace platform {

Vec2 UIMesh::ToScreen(const Vec2& local) const {
  // Depth is dropped and there is no perspective divide; tilted elements are simply flattened
  // along z.
  const Vec4 p = m_Matrix * Vec4(local, 0.0f, 1.0f);
  return {p.x, p.y};
}

UIMesh::Quad* UIMesh::AddRect(const UIRect& local, const UIRect& uv, const Vec4& color, const Texture* texture) {
  if (local.width == 0.0f || local.height == 0.0f || color.a <= 0.0f) return nullptr;
  const Vec2 a = local.min(), b = local.max();
  const Vec2 ua = uv.min(), ub = uv.max();
  return AddQuad({Vec2(a.x, a.y), Vec2(a.x, b.y), Vec2(b.x, b.y), Vec2(b.x, a.y)},
                 {Vec2(ua.x, ua.y), Vec2(ua.x, ub.y), Vec2(ub.x, ub.y), Vec2(ub.x, ua.y)}, color, texture);
}

UIMesh::Quad* UIMesh::AddQuad(const std::array<Vec2, 4>& local, const std::array<Vec2, 4>& uv, const Vec4& color,
                              const Texture* texture) {
  if (color.a <= 0.0f) return nullptr;
  Quad q;
  for (int i = 0; i < 4; ++i) q.position[i] = ToScreen(local[i]);
  q.uv = uv;
  q.color = color;
  q.texture = texture;
  q.clipped = m_Clipped;
  q.clip = m_Clip;
  m_Quads.push_back(q);
  // Points into the vector, so adding another quad or clearing the mesh can invalidate it; use it
  // straight away.
  return &m_Quads.back();
}

}  // namespace platform
