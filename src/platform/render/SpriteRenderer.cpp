/*
 * Places a sprite's quad in the world and keeps the component listed in the RenderWorld while it
 * is enabled. bounds() is built on WorldCorners, so both follow the same pivot and transform.
 * Without a sprite the quad shrinks to a point at the object's position.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void SpriteRenderer::WorldCorners(Vec3 out[4]) const {
  const Vec2 size = sprite ? sprite->worldSize() : Vec2(0.0f);
  const Vec2 pivot = sprite ? sprite->pivot() : Vec2(0.5f);
  // Pivot is measured from the top-left in texture space; local +Y is up.
  const float left = -pivot.x * size.x, right = (1.0f - pivot.x) * size.x;
  // Size 2 x 1 with pivot (0.5, 0) gives left -1, right 1, top 0, bottom -1: the quad hangs below
  // the object.
  const float top = pivot.y * size.y, bottom = -(1.0f - pivot.y) * size.y;
  const Mat4& m = transform().localToWorldMatrix();
  const Vec3 local[4] = {{left, top, 0}, {right, top, 0}, {right, bottom, 0}, {left, bottom, 0}};
  for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(local[i], 1.0f));
}

Bounds SpriteRenderer::bounds() const {
  Vec3 c[4];
  WorldCorners(c);
  Bounds b{c[0], Vec3(0.0f)};
  for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
  return b;
}

void SpriteRenderer::OnEnable() { RenderWorld::Add(scene().engine().Service<RenderWorld>().sprites, this); }
void SpriteRenderer::OnDisable() { RenderWorld::Remove(scene().engine().Service<RenderWorld>().sprites, this); }

}  // namespace platform
