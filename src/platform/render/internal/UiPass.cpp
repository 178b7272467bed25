// The UI lists over the frame, and the debug overlay.
#include <limits>

#include "platform/render/internal/GlRendererImpl.h"

namespace platform {

using namespace gl;

namespace {

// Screens waiting off to the side (slid out, not yet shown) are still laid out every frame;
// drawing them would cost a draw call each and keep their textures on the GPU.
bool MissesScreen(const UIDrawList& list, const UIDrawList::Command& c, int width, int height) {
  // The box starts inverted, so the first vertex sets both corners. With no vertices it would stay
  // inverted, but DrawUiList skips empty commands before asking.
  Vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  const UIVertex* v = list.vertices().data() + c.firstVertex;
  for (uint32_t i = 0; i < c.vertexCount; ++i) {
    lo = glm::min(lo, v[i].position);
    hi = glm::max(hi, v[i].position);
  }
  // Touching an edge counts as a miss: a quad spanning x from -200 to 0 has hi.x = 0 and covers no
  // pixel.
  return hi.x <= 0.0f || hi.y <= 0.0f || lo.x >= static_cast<float>(width) || lo.y >= static_cast<float>(height);
}

}  // namespace

void GLRenderer::Impl::DrawUiList(const UIDrawList& list) {
  if (list.vertices().empty()) return;
  EnsureQuadIndices(list.vertices().size() / 4);
  glBindVertexArray(uiVao);
  // Uploading comes before the attribute pointers because glVertexAttribPointer records whichever
  // array buffer is bound when it is called.
  uiRing.Upload(list.vertices().data(), list.vertices().size() * sizeof(UIVertex));
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                        reinterpret_cast<void*>(offsetof(UIVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, color)));
  for (const UIDrawList::Command& c : list.commands()) {
    if (c.vertexCount == 0 || MissesScreen(list, c, screen.width, screen.height)) continue;
    if (c.clipped) {
      glEnable(GL_SCISSOR_TEST);
      const int x = static_cast<int>(std::floor(c.clip.x)), y = static_cast<int>(std::floor(c.clip.y));
      const int w = static_cast<int>(std::ceil(c.clip.width)), h = static_cast<int>(std::ceil(c.clip.height));
      // Clip rectangles count y from the top, glScissor from the bottom: on a 960-pixel-high
      // screen, y = 100 and h = 50 give 960 - 150 = 810. A negative size would be a GL error,
      // hence the clamp to 0.
      glScissor(x, screen.height - (y + h), std::max(0, w), std::max(0, h));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    if (c.renderTexture) {
      Target* t = TargetFor(*c.renderTexture, false);
      // Leaving here with the scissor still on is harmless: each drawn command sets or clears it
      // again, and so does the end of the list.
      if (!t) continue;  // never rendered: nothing to show yet
      glBindTexture(GL_TEXTURE_2D, t->color);
      glUniform1f(uiFlip, 1.0f);
      glUniform1i(uiAlphaOnly, 0);
    } else {
      glBindTexture(GL_TEXTURE_2D, TextureId(c.texture));
      glUniform1f(uiFlip, 0.0f);
      glUniform1i(uiAlphaOnly, c.texture && c.texture->alphaOnly ? 1 : 0);
    }
    // Four vertices make a quad of six 4-byte indices, and the last argument is a byte offset:
    // firstVertex 8 with 12 vertices draws 18 indices from byte 2 * 6 * 4 = 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.vertexCount / 4 * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(c.firstVertex / 4) * 6 * 4));
    building.drawCalls++;
    building.triangles += static_cast<int>(c.vertexCount / 2);
  }
  uiRing.Fence();
  glDisable(GL_SCISSOR_TEST);
}

void GLRenderer::Impl::DrawUi() {
  // Stable order by sortOrder (insertion sort: small lists, no allocation).
  for (size_t i = 1; i < uiLists.size(); ++i)
    for (size_t j = i; j > 0 && uiLists[j - 1]->sortOrder > uiLists[j]->sortOrder; --j)
      std::swap(uiLists[j - 1], uiLists[j]);
  if (uiLists.empty() && !overlay) return;
  glBindFramebuffer(GL_FRAMEBUFFER, screen.drawFbo());
  glViewport(0, 0, screen.width, screen.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that blending keeps an opaque target opaque: source alpha 0.5
  // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram.id);
  glUniform2f(uiScreen, static_cast<float>(screen.width), static_cast<float>(screen.height));
  glUniform1i(uiTexture, 0);
  for (const UIDrawList* l : uiLists) DrawUiList(*l);
  // Drawn after the sorted lists, so it covers them whatever their sortOrder.
  if (overlay) {
    BuildOverlay();
    DrawUiList(overlayList);
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void GLRenderer::Impl::BuildOverlay() {
  overlayList.Clear();
  const auto font = Font::Default();
  // The list was just cleared, so without a font DrawUiList returns at once.
  if (!font) return;
  std::snprintf(overlayText, sizeof overlayText,
                "draw calls %d  tris %d\nframe %.1f ms  render %.1f ms\nvisible %d  culled %d", stats.drawCalls,
                stats.triangles, static_cast<double>(frameMsSmoothed), static_cast<double>(stats.frameMs),
                stats.visibleRenderers, stats.culledRenderers);
  // A 960-pixel-high screen gives 20-pixel text; below 672 the minimum of 14 applies.
  const float px = std::max(14.0f, static_cast<float>(screen.height) / 48.0f);
  font->Layout(overlayText, px, overlayLayout);
  // Text starts at (16, 14) inside a panel at (8, 8), so the extra 16 and 12 are 8 pixels of
  // padding left and right and 6 above and below.
  overlayList.AddRect({8.0f, 8.0f, overlayLayout.size.x + 16.0f, overlayLayout.size.y + 12.0f},
                      Vec4(0.05f, 0.05f, 0.12f, 0.7f));
  overlayList.AddText(*font, overlayLayout, Vec2(16.0f, 14.0f), Vec4(1.0f, 1.0f, 0.75f, 1.0f));
}

}  // namespace platform
