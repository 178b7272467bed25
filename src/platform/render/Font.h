#pragma once
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

/// One glyph of laid-out text: a quad in pixels (origin at the top left of the text block,
/// y down) and its texture coordinates in the font atlas (v down).
struct GlyphQuad {
  Vec2 min{0.0f}, max{0.0f};
  Vec2 uvMin{0.0f}, uvMax{0.0f};
};

/// Horizontal alignment of each line in its box.
enum class TextAlign { Left, Center, Right };

/// One line of laid-out text: its glyph quads [firstQuad, firstQuad + quadCount) and width.
struct TextLine {
  size_t firstQuad = 0, quadCount = 0;
  float width = 0.0f;
};

/// Laid-out text, reusable between layouts (its vectors keep their capacity).
struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  Vec2 size{0.0f};  // width of the widest line (or the wrap width), height of all lines
};

/// A TrueType font baked once into an RGBA atlas (white glyphs, coverage in alpha), laid out
/// at any pixel size. UTF-8; characters the atlas lacks are drawn as '?'. Needs no renderer.
class Font {
 public:
  /// DejaVu Sans Bold, found through fontconfig (fixed-path fallback; in the browser, in the
  /// packaged data at /usr/share/fonts/truetype/dejavu/); shared; nullptr
  /// (with one logged error) when the font file cannot be found or read.
  static std::shared_ptr<Font> Default();
  /// Bakes a font file; nullptr when it cannot be read or is not a font.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file);

  /// The baked glyph atlas (shared by every draw of this font).
  const std::shared_ptr<Texture>& atlas() const { return m_Atlas; }
  /// Distance between baselines at `pixelSize` (the em size).
  float LineHeight(float pixelSize) const { return m_LineHeight * pixelSize; }
  float Ascent(float pixelSize) const { return m_Ascent * pixelSize; }
  bool HasGlyph(char32_t codepoint) const { return m_Glyphs.count(codepoint) != 0; }
  float Advance(char32_t codepoint, float pixelSize) const;

  /// Lays out `utf8` at `pixelSize` into `out` (replacing its content). With maxWidth > 0
  /// lines wrap at spaces (a word longer than the line is broken) and are aligned within
  /// maxWidth; '\n' always breaks. Lines are aligned within the widest line otherwise.
  void Layout(std::string_view utf8, float pixelSize, TextLayout& out, float maxWidth = 0.0f,
              TextAlign align = TextAlign::Left, float lineSpacing = 1.0f) const;
  /// Size the text would take (see Layout).
  Vec2 Measure(std::string_view utf8, float pixelSize, float maxWidth = 0.0f) const;

  /// Decodes one UTF-8 code point at `i` and advances it; malformed bytes give U+FFFD.
  static char32_t NextCodepoint(std::string_view s, size_t& i);

  /// Where a glyph's quad sits and which part of the atlas it shows.
  struct Glyph {
    Vec2 offset{0.0f}, size{0.0f};  // quad relative to the pen on the baseline, in ems (y down)
    Vec2 uvMin{0.0f}, uvMax{0.0f};
    float advance = 0.0f;  // ems
  };

 private:
  const Glyph* Find(char32_t c) const;

  std::shared_ptr<Texture> m_Atlas;
  std::unordered_map<char32_t, Glyph> m_Glyphs;
  float m_LineHeight = 1.2f, m_Ascent = 0.9f;
};

}  // namespace platform
