/*
 * Keeps a text layout in font pixels and scales it to world units on demand. SetText only marks
 * the layout stale; layout() rebuilds it on the next request, and bounds() goes through layout(),
 * so it too sees current text.
 */
#include "platform/render/TextLabel.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace platform {

TextLabel::TextLabel() : font(Font::Default()) {}

void TextLabel::SetText(const std::string& utf8) {
  if (utf8 == m_Text) return;
  m_Text = utf8;
  m_LayoutDirty = true;
}

const TextLayout& TextLabel::layout() const {
  // Font and alignment are public fields with no setter to flag a change, so they are compared
  // with the values last used.
  if (m_LayoutDirty || m_LayoutFont != font.get() || m_LayoutAlign != alignment) {
    if (font) {
      font->Layout(m_Text, kLayoutPixels, m_Layout, 0.0f, alignment);
    } else {
      m_Layout = TextLayout{};
    }
    m_LayoutDirty = false;
    m_LayoutFont = font.get();
    m_LayoutAlign = alignment;
  }
  return m_Layout;
}

// With a line height of 50 font pixels and fontSize 0.4, one pixel is 0.008 world units.
float TextLabel::worldPerPixel() const { return font ? fontSize / font->LineHeight(kLayoutPixels) : 0.0f; }

Bounds TextLabel::bounds() const {
  const Vec2 size = layout().size * worldPerPixel();
  // The small half-depth keeps the box from being flat.
  const Bounds local{Vec3(0.0f), Vec3(size.x * 0.5f, size.y * 0.5f, 0.01f)};
  return local.Transformed(transform().localToWorldMatrix());
}

void TextLabel::OnEnable() { RenderWorld::Add(scene().engine().Service<RenderWorld>().texts, this); }
void TextLabel::OnDisable() { RenderWorld::Remove(scene().engine().Service<RenderWorld>().texts, this); }

}  // namespace platform
