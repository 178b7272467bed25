/*
 * Lays a string out in the label's rectangle and writes its glyphs as quads. ResolvedFontSize,
 * Layout and Populate go through UpdateCache, which redoes the layout only when one of its inputs
 * differs from those stored in m_Cache. The members can therefore be assigned directly, with no
 * call to mark the label as changed. Best fit picks the size before the layout is made, using
 * FitsAt as its test.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIMesh.h"

namespace platform {

namespace {
TextAlign HorizontalAlign(TextAnchor a) {
  // The anchors run left, centre, right in rows of three, so the remainder gives the column:
  // MiddleRight is 5, and 5 % 3 = 2 is right.
  switch (static_cast<int>(a) % 3) {
    case 0:
      return TextAlign::Left;
    case 1:
      return TextAlign::Center;
    default:
      return TextAlign::Right;
  }
}
}  // namespace

const Font* Text::ActiveFont() const {
  if (font) return font.get();
  // Looked up on first need and then shared by every label without a font of its own.
  static const std::shared_ptr<Font> fallback = Font::Default();
  return fallback.get();
}

Vec2 Text::PreferredSize() const {
  const Font* f = ActiveFont();
  return f ? f->Measure(text, fontSize) : Vec2(0.0f);
}

float Text::ResolvedFontSize() const {
  UpdateCache();
  return m_Cache.resolvedSize;
}

const TextLayout& Text::Layout() const {
  UpdateCache();
  return m_Cache.layout;
}

bool Text::FitsAt(const Font& f, float size, const UIRect& r) const {
  // The 0.01 slack keeps rounding from rejecting text that fits exactly.
  if (!wrap) {
    const Vec2 s = f.Measure(text, size);
    return s.x <= r.width + 0.01f && s.y <= r.height + 0.01f;
  }
  // Wrapped: the lines must fit the height and no word may need breaking.
  if (f.Measure(text, size, std::max(r.width, 1.0f)).y > r.height + 0.01f) return false;
  // A word wider than the line gets broken and could still pass the height test, so each word is
  // also measured alone.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    if (f.Measure(std::string_view(text).substr(start, end - start), size).x > r.width + 0.01f) return false;
    start = end + 1;
  }
  return true;
}

bool Text::Fits() const {
  const Font* f = ActiveFont();
  return text.empty() || !f || FitsAt(*f, ResolvedFontSize(), rectTransform().rect());
}

// Lays out again only when something that shapes the text changed.
void Text::UpdateCache() const {
  const Font* f = ActiveFont();
  const UIRect r = rectTransform().rect();
  Cache& c = m_Cache;
  if (c.text == text && c.font == f && c.size == fontSize && c.width == r.width && c.height == r.height &&
      c.spacing == lineSpacing && c.alignment == alignment && c.wrap == wrap && c.bestFit == bestFit &&
      c.minSize == minFontSize)
    return;
  c.text = text;
  c.font = f;
  c.size = fontSize;
  c.width = r.width;
  c.height = r.height;
  c.spacing = lineSpacing;
  c.alignment = alignment;
  c.wrap = wrap;
  c.bestFit = bestFit;
  c.minSize = minFontSize;
  c.layout = {};
  c.resolvedSize = fontSize;
  if (!f) return;
  // Zero stands for no wrapping, so a wrapped label with no width passes 1 instead.
  const float maxWidth = wrap ? std::max(r.width, 1.0f) : 0.0f;
  const auto fits = [&](float size) { return FitsAt(*f, size, r); };
  if (bestFit && !fits(fontSize)) {
    // Largest size that fits, searched between the minimum and the set size.
    float lo = std::min(minFontSize, fontSize), hi = fontSize;
    // Twelve halvings narrow a range of 10 to 48 to about 0.01. If no tried size fits, lo stays at
    // the minimum, and the text may still overflow.
    for (int i = 0; i < 12; ++i) {
      const float mid = 0.5f * (lo + hi);
      (fits(mid) ? lo : hi) = mid;
    }
    c.resolvedSize = std::floor(lo);
    // Rounding down would turn a size below 1 into 0, so the fraction is kept.
    if (c.resolvedSize < 1.0f) c.resolvedSize = lo;
  }
  f->Layout(text, c.resolvedSize, c.layout, maxWidth, HorizontalAlign(alignment), lineSpacing);
}

void Text::Populate(UIMesh& mesh, const Vec4& colour) const {
  if (text.empty()) return;
  UpdateCache();
  const Font* f = m_Cache.font;
  if (!f) return;
  const TextLayout& layout = m_Cache.layout;
  const UIRect r = rectTransform().rect();
  const float blockW = wrap ? r.width : layout.size.x;
  const float left = r.x + (r.width - blockW) * HorizontalFraction(alignment);
  const float vf = VerticalFraction(alignment);
  // The block's top edge, y up. A block 40 high, in the middle of a rectangle from -50 to 50, gets
  // -50 + 40 + 60 * 0.5 = 20.
  const float top = r.y + layout.size.y + (r.height - layout.size.y) * vf;
  const Texture* atlas = f->atlas().get();

  const auto emit = [&](const Vec2& offset, const Vec4& c) {
    for (const GlyphQuad& q : layout.quads) {
      // Glyph quads run y down from the block's top, so a quad's lower edge is top minus its
      // max.y; v is flipped likewise.
      const UIRect local{left + q.min.x + offset.x, top - q.max.y + offset.y, q.max.x - q.min.x, q.max.y - q.min.y};
      const UIRect uv{q.uvMin.x, 1.0f - q.uvMax.y, q.uvMax.x - q.uvMin.x, q.uvMax.y - q.uvMin.y};
      mesh.AddRect(local, uv, c, atlas);
    }
  };
  const float alpha = colour.a;
  // Quads draw in the order added, so shadow and outline go before the glyphs. Their alpha is
  // scaled by the label's, so they fade together.
  if (shadowOffset != Vec2(0.0f)) emit(shadowOffset, Vec4(Vec3(shadowColor), shadowColor.a * alpha));
  if (outlineWidth > 0.0f) {
    const Vec4 oc(Vec3(outlineColor), outlineColor.a * alpha);
    // The diagonal step is shortened so that all eight copies lie about outlineWidth away.
    const float w = outlineWidth, d = outlineWidth * 0.7071f;
    const Vec2 dirs[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    for (const Vec2& o : dirs) emit(o, oc);
  }
  emit(Vec2(0.0f), colour);
}

}  // namespace platform
