/*
 * Collects screen quads into one vertex array, cut into commands that each cover a consecutive run
 * of vertices. Each Add call asks CommandFor for a command matching its texture and the current
 * clip, then appends four vertices and raises that command's count. The clip stack affects quads
 * added after a push or pop, not those already stored.
 */
#include "platform/render/UIDrawList.h"

namespace platform {

void UIDrawList::Clear() {
  m_Vertices.clear();
  m_Commands.clear();
  // A push left without its pop must not clip the next frame.
  m_ClipStack.clear();
}

// The caller must append its vertices right away, because a command's run ends at the end of the
// array. The reference holds only until the next command is added.
UIDrawList::Command& UIDrawList::CommandFor(const Texture* texture, const RenderTexture* renderTexture) {
  const bool clipped = !m_ClipStack.empty();
  const Rect clip = clipped ? m_ClipStack.back() : Rect{};
  if (!m_Commands.empty()) {
    Command& last = m_Commands.back();
    // Only the last command may be extended, which preserves draw order: textures A, B, A give
    // three commands.
    if (last.texture == texture && last.renderTexture == renderTexture && last.clipped == clipped &&
        (!clipped || last.clip == clip))
      return last;
  }
  Command c;
  c.texture = texture;
  c.renderTexture = renderTexture;
  c.clipped = clipped;
  c.clip = clip;
  c.firstVertex = static_cast<uint32_t>(m_Vertices.size());
  m_Commands.push_back(c);
  return m_Commands.back();
}

void UIDrawList::AddRect(const Rect& rect, const Vec4& color, const Texture* texture, const Vec2& uvMin,
                         const Vec2& uvMax) {
  const Vec2 corners[4] = {{rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}};
  const Vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  AddQuad(corners, uvs, color, texture);
}

void UIDrawList::AddQuad(const Vec2 corners[4], const Vec2 uvs[4], const Vec4& color, const Texture* texture) {
  Command& c = CommandFor(texture, nullptr);
  for (int i = 0; i < 4; ++i) m_Vertices.push_back({corners[i], uvs[i], color});
  // Must match the vertices just pushed, or the runs of later commands would overlap or leave
  // gaps.
  c.vertexCount += 4;
}

void UIDrawList::AddRenderTexture(const Rect& rect, const RenderTexture& texture, const Vec4& color) {
  Command& c = CommandFor(nullptr, &texture);
  const Vec2 corners[4] = {{rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) m_Vertices.push_back({corners[i], uvs[i], color});
  c.vertexCount += 4;
}

void UIDrawList::AddText(const Font& font, const TextLayout& layout, const Vec2& origin, const Vec4& color,
                         float scale) {
  // All glyphs share this atlas, so a text normally lands in one command.
  const Texture* atlas = font.atlas().get();
  for (const GlyphQuad& q : layout.quads) {
    // Scaling is about the origin: glyph x 10 at scale 2 from origin 100 lands at 120.
    const Rect r{origin.x + q.min.x * scale, origin.y + q.min.y * scale, (q.max.x - q.min.x) * scale,
                 (q.max.y - q.min.y) * scale};
    AddRect(r, color, atlas, q.uvMin, q.uvMax);
  }
}

void UIDrawList::PushClipRect(const Rect& rect) {
  // Entries are stored already intersected, so the top alone is the effective clip and a pop
  // restores the enclosing one.
  m_ClipStack.push_back(m_ClipStack.empty() ? rect : m_ClipStack.back().Intersect(rect));
}

void UIDrawList::PopClipRect() {
  // A pop without a matching push is ignored.
  if (!m_ClipStack.empty()) m_ClipStack.pop_back();
}

}  // namespace platform
