// Sprites, world-space text and particles: camera-facing quads batched by texture.
#include "platform/render/internal/GlRendererImpl.h"

namespace platform {

using namespace gl;

// Gathers sprites, text labels and particle systems that a camera may show, sorts them far to near
// and draws them as blended quads from a single vertex upload. Each object is sorted as a whole by
// its transform's position, then broken into world-space quads that are appended in paint order.
// Neighbouring quads with the same texture share a draw call. The element, vertex and batch lists
// are members reused between calls and cleared at the start of each fill.
void GLRenderer::Impl::PushQuad(const Vec3 c[4], const Vec2 uv[4], const Vec4& color, const Texture* tex) {
  // Only the latest batch may grow, since joining an earlier one would break the paint order:
  // textures A, B, A give three batches. The first quad is read before the vertices are added.
  if (quadBatches.empty() || quadBatches.back().texture != tex)
    quadBatches.push_back({tex, static_cast<uint32_t>(quadVerts.size() / 4), 0});
  for (int i = 0; i < 4; ++i) quadVerts.push_back({c[i], uv[i], color});
  quadBatches.back().quadCount++;
}

// Expects the target, viewport and depth test to be set by the caller, and restores culling, depth
// writes and blending before it ends.
void GLRenderer::Impl::DrawQuads(RenderWorld& world, const Camera& cam, const Mat4& viewProj, const Vec3& camPos,
                                 const Vec3& camForward, const Frustum& frustum) {
  quadElements.clear();
  // The number stored with each element (0 sprite, 1 text, 2 particles) is what tells the loop
  // below which type to cast the pointer to, so the two must agree.
  for (SpriteRenderer* s : world.sprites)
    if (s->sprite && LayerVisible(cam.cullingMask, *s) && s->color.a > 0.0f && frustum.Visible(s->bounds()))
      quadElements.push_back({glm::dot(s->transform().position() - camPos, camForward), 0, s});
  for (TextLabel* t : world.texts)
    if (t->font && !t->text().empty() && t->color.a > 0.0f && LayerVisible(cam.cullingMask, *t) &&
        frustum.Visible(t->bounds()))
      quadElements.push_back({glm::dot(t->transform().position() - camPos, camForward), 1, t});
  for (ParticleSystem* p : world.particles)
    if (p->particleCount() > 0 && LayerVisible(cam.cullingMask, *p))
      quadElements.push_back({glm::dot(p->transform().position() - camPos, camForward), 2, p});
  if (quadElements.empty()) return;
  std::sort(quadElements.begin(), quadElements.end(),
            [](const QuadElement& a, const QuadElement& b) { return a.depth > b.depth; });

  quadVerts.clear();
  quadBatches.clear();
  const Mat4 view = cam.viewMatrix();
  // The rows of the view matrix's rotation are the camera's axes in world space. Matrices are
  // indexed by column first, hence the changing first index.
  const Vec3 right = Vec3(view[0][0], view[1][0], view[2][0]);
  const Vec3 up = Vec3(view[0][1], view[1][1], view[2][1]);
  for (const QuadElement& e : quadElements) {
    if (e.kind == 0) {
      const auto* s = static_cast<const SpriteRenderer*>(e.ptr);
      Vec3 c[4];
      s->WorldCorners(c);
      Vec2 a = s->sprite->uvMin(), b = s->sprite->uvMax();
      // Flipping swaps texture coordinates and leaves the corners alone: a range of 0.25 to 0.5 is
      // read from 0.5 to 0.25.
      if (s->flipX) std::swap(a.x, b.x);
      if (s->flipY) std::swap(a.y, b.y);
      const Vec2 uv[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
      PushQuad(c, uv, s->color, s->sprite->texture().get());
    } else if (e.kind == 1) {
      const auto* t = static_cast<const TextLabel*>(e.ptr);
      const TextLayout& layout = t->layout();
      const float k = t->worldPerPixel();
      const Mat4& m = t->transform().localToWorldMatrix();
      const Vec2 half = layout.size * 0.5f;
      const Texture* atlas = t->font->atlas().get();
      const float em = TextLabel::kLayoutPixels;
      // The shadow pass comes first so the letters paint over it; depth writes are off, so order
      // alone decides.
      for (int pass = 0; pass < 2; ++pass) {
        const bool shadow = pass == 0;
        if (shadow && t->shadowColor.a <= 0.0f) continue;
        // The shift is a fraction of the layout's font size, right and down, so the shadow scales
        // with the text.
        const Vec2 off = shadow ? Vec2(0.05f, 0.07f) * em : Vec2(0.0f);
        const float z = shadow ? 0.01f : 0.0f;
        Vec4 color = shadow ? t->shadowColor : t->color;
        // The shadow fades with its label: 0.5 times 0.5 gives 0.25.
        if (shadow) color.a *= t->color.a;
        for (const GlyphQuad& q : layout.quads) {
          // Centres the layout on the transform and scales pixels to world units. In a layout 100
          // wide at 0.01 per pixel, a glyph from 0 to 20 spans -0.5 to -0.3. Layout y grows
          // downward, so it is negated for the corners.
          const Vec2 p0 = (q.min + off - half) * k, p1 = (q.max + off - half) * k;
          const Vec3 c[4] = {Vec3(m * Vec4(p0.x, -p0.y, z, 1)), Vec3(m * Vec4(p1.x, -p0.y, z, 1)),
                             Vec3(m * Vec4(p1.x, -p1.y, z, 1)), Vec3(m * Vec4(p0.x, -p1.y, z, 1))};
          const Vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
          PushQuad(c, uv, color, atlas);
        }
      }
    } else {
      const auto* ps = static_cast<const ParticleSystem*>(e.ptr);
      const ParticleSettings& st = ps->settings;
      const Texture* tex = st.texture                                    ? st.texture.get()
                           : st.look == ParticleSettings::Look::Confetti ? Texture::White().get()
                                                                         : softDot.get();
      // Confetti with a texture of its own is drawn as a plain square.
      const bool confetti = st.look == ParticleSettings::Look::Confetti && !st.texture;
      for (int i = 0; i < ps->particleCount(); ++i) {
        const Particle& p = ps->particles()[i];
        const float life = p.age / p.lifetime;
        const float size = p.size * glm::mix(1.0f, st.endSizeFactor, life);
        Vec4 color = p.color;
        // Fades over the last part of the life. With a fraction of 0.25, a life of 0.9 gives 0.1 /
        // 0.25 = 0.4, and up to 0.75 the clamp keeps full alpha. The test avoids dividing by zero.
        if (st.fadeOutFraction > 0.0f) color.a *= std::clamp((1.0f - life) / st.fadeOutFraction, 0.0f, 1.0f);
        const float rad = glm::radians(p.rotation);
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Confetti: a small card that flips as it spins.
        const float sx = size * (confetti ? 0.5f : 0.5f);
        // The half height swings between 0.04 and 0.36 of the size, so a card seen edge-on never
        // vanishes.
        const float sy = size * (confetti ? 0.32f * std::abs(std::cos(rad * 1.7f)) + 0.04f : 0.5f);
        // Half-extent vectors in the camera's plane, turned by the particle's rotation, so quads
        // face the viewer.
        const Vec3 ax = (right * cs + up * sn) * sx, ay = (-right * sn + up * cs) * sy;
        const Vec3 c[4] = {p.position - ax + ay, p.position + ax + ay, p.position + ax - ay, p.position - ax - ay};
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        PushQuad(c, uv, color, tex);
      }
    }
  }
  // Elements can still yield no quads, for example a label whose layout holds no glyphs.
  if (quadBatches.empty()) return;
  EnsureQuadIndices(quadVerts.size() / 4);
  glBindVertexArray(quadVao);
  quadRing.Upload(quadVerts.data(), quadVerts.size() * sizeof(QuadVertex));
  // These calls record the array buffer bound at this moment, so they must follow the upload.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  glUseProgram(quadProgram.id);
  glUniformMatrix4fv(quadViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(quadTexture, 0);
  glUniform1f(quadFlip, 0.0f);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Sprites and text may be seen from behind or mirrored by their transform, which reverses their
  // winding.
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  for (const QuadBatch& b : quadBatches) {
    glBindTexture(GL_TEXTURE_2D, TextureId(b.texture));
    glUniform1i(quadAlphaOnly, b.texture && b.texture->alphaOnly ? 1 : 0);
    // Six indices of 4 bytes per quad: a batch starting at quad 10 begins at byte 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(b.firstQuad) * 6 * 4));
    building.drawCalls++;
    building.triangles += static_cast<int>(b.quadCount * 2);
  }
  quadRing.Fence();
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace platform
