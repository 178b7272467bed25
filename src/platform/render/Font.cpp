/*
 * Bakes a fixed set of characters from a font file into one alpha atlas and lays out UTF-8 text as
 * textured quads. Load packs the glyphs at a single em size and stores their metrics in em units,
 * so Layout only has to multiply by the requested pixel size. Layout decodes the text, looks up
 * glyphs with a fallback, splits the text into lines, then places quads with y growing downwards
 * from the top of the first line. Its working buffers are per thread and reused between calls.
 */
#include "platform/render/Font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/internal/StbImage.h"

namespace platform {

namespace {

constexpr float kBakeEm = 48.0f;  // atlas glyphs are rasterised at this em size in pixels

// Covers first to first + count − 1: {32, 95} is 32 to 126.
struct CodeRange {
  int first, count;
};
// Latin with its extensions, Greek, Cyrillic, typographic punctuation, a few symbols. The
// browser build carries only these characters of the font (web/Page.cmake lists them too).
constexpr CodeRange kRanges[] = {{32, 95},    {160, 432},  {880, 144},  {1024, 256}, {0x2010, 0x28},
                                 {0x20AC, 1}, {0x2190, 4}, {0x2605, 2}, {0x2665, 1}, {0x2713, 3}};

// The desktop asks fontconfig, then tries the usual places; the browser build carries the
// file in its data at the first of those places.
std::filesystem::path FindDefaultFontFile() {
  std::filesystem::path found;
#ifndef __EMSCRIPTEN__
  if (FcInit()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* file = nullptr;
      FcChar8* family = nullptr;
      // Fontconfig returns its closest match even when the family is not installed, so the family
      // name is checked too. Both strings belong to the match: the path must be copied before the
      // pattern is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
          FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
          std::string_view(reinterpret_cast<const char*>(family)).find("DejaVu") != std::string_view::npos)
        found = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcFini();  // the file name is all we need: give fontconfig's caches back
  }
#endif
  if (!found.empty() && std::filesystem::exists(found)) return found;
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf", "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"})
    if (std::filesystem::exists(p)) return p;
  return {};
}

}  // namespace

// The search runs once, on the first call. A failure is kept as well, so later calls return null
// without searching or logging again.
std::shared_ptr<Font> Font::Default() {
  static const std::shared_ptr<Font> font = [] {
    const std::filesystem::path file = FindDefaultFontFile();
    std::shared_ptr<Font> f = file.empty() ? nullptr : Load(file);
    if (!f) Log::Error("font: DejaVu Sans Bold not found (install fonts-dejavu-core); text is not drawn");
    return f;
  }();
  return font;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // info keeps pointing into data, so data must outlive every use of info below.
  if (data.size() < 64 || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    return nullptr;

  int totalGlyphs = 0;
  for (const CodeRange& r : kRanges) totalGlyphs += r.count;
  // Sized once for all ranges: each pack range holds a pointer into this array, so it must not
  // grow afterwards.
  std::vector<stbtt_packedchar> packed(static_cast<size_t>(totalGlyphs));
  std::vector<stbtt_pack_range> ranges;
  int offset = 0;
  for (const CodeRange& r : kRanges) {
    stbtt_pack_range pr{};
    // The macro makes stb take the size as the em size, not the ascent-to-descent height; the
    // divisions by kBakeEm below depend on that.
    pr.font_size = STBTT_POINT_SIZE(kBakeEm);
    pr.first_unicode_codepoint_in_range = r.first;
    pr.num_chars = r.count;
    pr.chardata_for_range = packed.data() + offset;
    ranges.push_back(pr);
    offset += r.count;
  }

  int w = 2048, h = 1024;
  std::vector<uint8_t> alpha;
  // A pack that does not fit is started again at double the height: 1024, 2048, then 4096, where
  // the loop ends either way.
  for (;;) {
    alpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_pack_context pc;
    // The 2 is padding in pixels between glyphs, which keeps texture filtering from picking up a
    // neighbour.
    if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 2, nullptr)) return nullptr;
    const bool ok = stbtt_PackFontRanges(&pc, data.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
    stbtt_PackEnd(&pc);
    if (ok) break;
    if (h >= 4096) break;  // keep what fitted
    h *= 2;
  }

  auto font = std::make_shared<Font>();
  font->m_Atlas = std::make_shared<Texture>(w, h, Vec4(1.0f, 1.0f, 1.0f, 0.0f));
  font->m_Atlas->name = "FontAtlas";
  font->m_Atlas->keepPixels = false;  // 8 MB that only the GPU reads
  font->m_Atlas->alphaOnly = true;
  std::vector<uint8_t>& px = font->m_Atlas->pixels();
  // Four bytes per pixel: the colour stays white and only the alpha byte takes the glyph coverage.
  for (size_t i = 0; i < alpha.size(); ++i) px[i * 4 + 3] = alpha[i];
  font->m_Atlas->Apply();

  const float emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  font->m_Ascent = static_cast<float>(ascent) * emScale;
  // descent is negative below the baseline, so subtracting it adds height: 1900, -500 and a gap of
  // 0 give 2400 font units.
  font->m_LineHeight = static_cast<float>(ascent - descent + gap) * emScale;

  offset = 0;
  for (const CodeRange& r : kRanges) {
    for (int i = 0; i < r.count; ++i) {
      const stbtt_packedchar& pc = packed[static_cast<size_t>(offset + i)];
      const char32_t cp = static_cast<char32_t>(r.first + i);
      // A character the font lacks would be baked as its missing-glyph shape; leaving it out lets
      // Find substitute the question mark. Space has an empty box but is kept for its advance.
      if (cp != U' ' && (pc.x1 <= pc.x0 || stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0)) continue;
      Glyph g;
      g.offset = Vec2(pc.xoff, pc.yoff) / kBakeEm;
      g.size = Vec2(pc.xoff2 - pc.xoff, pc.yoff2 - pc.yoff) / kBakeEm;
      g.uvMin =
          Vec2(static_cast<float>(pc.x0) / static_cast<float>(w), static_cast<float>(pc.y0) / static_cast<float>(h));
      g.uvMax =
          Vec2(static_cast<float>(pc.x1) / static_cast<float>(w), static_cast<float>(pc.y1) / static_cast<float>(h));
      g.advance = pc.xadvance / kBakeEm;
      font->m_Glyphs[cp] = g;
    }
    offset += r.count;
  }
  return font;
}

// Needs i < s.size() and moves i forward by at least one byte, so a decoding loop ends on
// malformed input too. Example: E2 82 AC starts with 2, becomes 2 * 64 + 2 = 130, then 130 * 64 +
// 44 = 8364, the euro sign.
char32_t Font::NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b0 = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The sequence runs past the end of the text: the rest is consumed as one replacement character.
  if (i + static_cast<size_t>(extra) >= s.size()) {
    i = s.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Stops at the offending byte without consuming it, since it may start a valid character.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

const Font::Glyph* Font::Find(char32_t c) const {
  auto it = m_Glyphs.find(c);
  if (it != m_Glyphs.end()) return &it->second;
  it = m_Glyphs.find(U'?');
  return it != m_Glyphs.end() ? &it->second : nullptr;
}

float Font::Advance(char32_t codepoint, float pixelSize) const {
  const Glyph* g = Find(codepoint);
  return g ? g->advance * pixelSize : 0.0f;
}

void Font::Layout(std::string_view utf8, float pixelSize, TextLayout& out, float maxWidth, TextAlign align,
                  float lineSpacing) const {
  out.quads.clear();
  out.lines.clear();
  out.size = Vec2(0.0f);

  // Decode once into a reused buffer (no allocation once warm).
  thread_local std::vector<std::pair<char32_t, const Glyph*>> chars;
  chars.clear();
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCodepoint(utf8, i);
    // A newline has no glyph, so it adds no width and is not replaced by the question mark.
    chars.push_back({c, c == U'\n' ? nullptr : Find(c)});
  }
  if (chars.empty()) return;

  // Greedy lines: [start, end) ranges of chars; trailing spaces at a wrap are dropped.
  thread_local std::vector<std::pair<size_t, size_t>> ranges;
  ranges.clear();
  const auto adv = [&](size_t k) { return chars[k].second ? chars[k].second->advance * pixelSize : 0.0f; };
  size_t start = 0;
  // With 10 px advances and maxWidth 35, "ab cde" overflows at c, goes back to the space and gives
  // [0, 2) and [3, 6). "abcde" has no space, so it breaks before d and the next line starts at d
  // itself.
  while (start <= chars.size()) {
    float x = 0.0f;
    size_t k = start, lastSpace = SIZE_MAX;
    bool brokeAtNewline = false;
    for (; k < chars.size(); ++k) {
      if (chars[k].first == U'\n') {
        brokeAtNewline = true;
        break;
      }
      if (chars[k].first == U' ') lastSpace = k;
      const float a = adv(k);
      // k > start puts at least one character on each line, so a width narrower than a glyph still
      // makes progress. A space may hang over the edge; it does not cause a wrap.
      if (maxWidth > 0.0f && x + a > maxWidth && k > start && chars[k].first != U' ') {
        // A space that opens the line is no break point, as breaking there would leave the line
        // empty.
        if (lastSpace != SIZE_MAX && lastSpace > start) k = lastSpace;
        break;
      }
      x += a;
    }
    ranges.push_back({start, k});
    if (k >= chars.size()) break;
    start = k + 1;                                             // skip the newline or the space at the wrap
    if (!brokeAtNewline && chars[k].first != U' ') start = k;  // a broken word goes on here
    if (brokeAtNewline && start == chars.size()) {
      ranges.push_back({start, start});
      break;
    }
  }

  const float lineStep = LineHeight(pixelSize) * lineSpacing;
  float widest = 0.0f;
  for (const auto& [s, e] : ranges) {
    float w = 0.0f;
    for (size_t k = s; k < e; ++k) w += adv(k);
    // Trailing spaces do not count towards alignment.
    for (size_t k = e; k > s && chars[k - 1].first == U' '; --k) w -= adv(k - 1);
    // The quad range is filled in by the second pass, because alignment needs the widest line
    // first.
    out.lines.push_back({0, 0, w});
    widest = std::max(widest, w);
  }
  // With a wrap width, the box and the reported size take that full width even if the lines are
  // shorter: a 40 px line centred in 100 starts at x = 30.
  const float boxWidth = maxWidth > 0.0f ? maxWidth : widest;
  for (size_t li = 0; li < ranges.size(); ++li) {
    TextLine& line = out.lines[li];
    line.firstQuad = out.quads.size();
    float x = align == TextAlign::Left     ? 0.0f
              : align == TextAlign::Center ? (boxWidth - line.width) * 0.5f
                                           : boxWidth - line.width;
    const float baseline = Ascent(pixelSize) + static_cast<float>(li) * lineStep;
    for (size_t k = ranges[li].first; k < ranges[li].second; ++k) {
      const Glyph* g = chars[k].second;
      if (!g) continue;
      if (chars[k].first != U' ' && g->size.x > 0.0f) {
        GlyphQuad q;
        q.min = Vec2(x, baseline) + g->offset * pixelSize;
        q.max = q.min + g->size * pixelSize;
        q.uvMin = g->uvMin;
        q.uvMax = g->uvMax;
        out.quads.push_back(q);
      }
      x += g->advance * pixelSize;
    }
    line.quadCount = out.quads.size() - line.firstQuad;
  }
  const float lines = static_cast<float>(ranges.size());
  // Spacing applies only between lines: three lines of height 20 at spacing 1.5 measure 20 + 2 *
  // 30 = 80.
  out.size = Vec2(boxWidth, lines > 0 ? LineHeight(pixelSize) + (lines - 1.0f) * lineStep : 0.0f);
}

Vec2 Font::Measure(std::string_view utf8, float pixelSize, float maxWidth) const {
  thread_local TextLayout scratch;
  Layout(utf8, pixelSize, scratch, maxWidth);
  return scratch.size;
}

}  // namespace platform
