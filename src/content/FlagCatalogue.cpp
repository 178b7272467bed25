/*
 * Turns the flags file into names, sprites, painter functions, draw weights and a flag index per
 * device language. Load reads the flags first, since the weights and the language list are both
 * checked against them. For each flag it builds one painter that layers a design, an optional disc
 * and an optional emblem, and the sprite's texture runs that painter later, pixel by pixel. A bad
 * entry throws, so a caller never gets a half-filled catalogue.
 */
#include "content/FlagCatalogue.h"

#include <algorithm>
#include <cmath>

#include "content/ContentError.h"
#include "content/JsonFile.h"
#include "platform/core/SystemLanguage.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace game {

namespace {

// Flags are 3:2. Horizontal distances are multiplied by kWidth / kHeight wherever a shape must
// stay round, so these two values also set the shapes' proportions.
constexpr int kWidth = 96;
constexpr int kHeight = 64;

// The text is checked in full before std::stoul sees it, so the conversion cannot fail or stop
// early at a stray character. Each channel is one byte scaled to 0..1: "#FF8000" gives red 255/255
// = 1, green 128/255 = 0.502 and blue 0.
platform::Vec4 ParseColour(const std::string& file, const std::string& entry, const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#' ||
      !std::all_of(hex.begin() + 1, hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    throw ContentError(file, entry, "colour '" + hex + "' must look like #RRGGBB");
  const unsigned v = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
  return platform::Vec4(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f);
}

// Extra colours are accepted and kept; the minimum is what matters, because Paint and Emblem index
// the result without checking that an entry exists.
std::vector<platform::Vec4> Colours(const std::string& file, const std::string& entry, const nlohmann::json& list,
                                    size_t atLeast) {
  if (!list.is_array() || list.size() < atLeast)
    throw ContentError(file, entry, "needs at least " + std::to_string(atLeast) + " colours");
  std::vector<platform::Vec4> out;
  for (const auto& c : list) {
    if (!c.is_string()) throw ContentError(file, entry, "colours must be texts like #RRGGBB");
    out.push_back(ParseColour(file, entry, c.get<std::string>()));
  }
  return out;
}

// Each design paints pixel (x, y) in [0,1)^2 of the flag, y down.
platform::Vec4 Paint(const std::string& design, const std::vector<platform::Vec4>& c, float x, float y,
                     const std::vector<platform::Vec4>& canton, bool cantonDisc) {
  const size_t n = c.size();
  // The product picks the stripe: with three colours, y = 0.5 gives 1.5 and so stripe 1. The clamp
  // covers y = 1, which would give index 3, one past the end.
  if (design == "horizontal") return c[std::min(n - 1, static_cast<size_t>(y * n))];
  if (design == "vertical") return c[std::min(n - 1, static_cast<size_t>(x * n))];
  if (design == "nordic") {
    const float cx = 0.36f, w = 0.16f, hw = 0.24f;
    // The upright stands nearer the hoist. Its width is a fraction of the flag's width and the
    // crossbar's a fraction of the height, so the numbers differ for equal thickness: 0.16 of 96
    // and 0.24 of 64 are both 15.36 pixels. The inner cross is half as thick and needs a third
    // colour.
    const bool outer = std::abs(x - cx) < w / 2 || std::abs(y - 0.5f) < hw / 2;
    const bool inner = n > 2 && (std::abs(x - cx) < w / 4 || std::abs(y - 0.5f) < hw / 4);
    return inner ? c[2] : (outer ? c[1] : c[0]);
  }
  if (design == "cross") {  // a broad cross with a narrow one inside
    // The limits differ for x and y to even out the 3:2 shape: half-widths are 0.11 of 96 = 10.6
    // pixels and 0.16 of 64 = 10.2 pixels.
    const bool outer = std::abs(x - 0.5f) < 0.11f || std::abs(y - 0.5f) < 0.16f;
    const bool inner = std::abs(x - 0.5f) < 0.06f || std::abs(y - 0.5f) < 0.09f;
    return inner && n > 2 ? c[2] : (outer ? c[1] : c[0]);
  }
  if (design == "plus") {
    const bool bar = (std::abs(x - 0.5f) < 0.08f && std::abs(y - 0.5f) < 0.3f) ||
                     (std::abs(y - 0.5f) < 0.12f && std::abs(x - 0.5f) < 0.2f);
    return bar ? c[1] : c[0];
  }
  if (design == "triangle") {  // stripes with a triangle at the hoist
    // The triangle takes the last colour and the stripes share the others. Its edge runs from x =
    // 0 at the top and bottom to x = 0.5 at mid-height. The n - 2 below needs at least two
    // colours, which Load demands for this design.
    if (x < 0.5f * (1.0f - std::abs(y - 0.5f) * 2.0f)) return c[n - 1];
    return c[std::min(n - 2, static_cast<size_t>(y * (n - 1)))];
  }
  if (design == "diamond") {
    const float dx = std::abs(x - 0.5f) / 0.42f, dy = std::abs(y - 0.5f) / 0.4f;
    // The diamond is measured in flag fractions, but the disc inside it needs x stretched by 1.5
    // to come out round. The disc is tested first, so it lies over the diamond.
    const float r = std::hypot((x - 0.5f) * 1.5f, y - 0.5f);
    if (r < 0.2f && n > 2) return c[2];
    return dx + dy < 1.0f ? c[1] : c[0];
  }
  if (design == "canton") {
    // With more than two stripes the canton ends at 5/9 of the height, which is a stripe edge on a
    // nine-stripe flag; otherwise it takes the upper half. If no canton colours were given, the
    // stripes run on through it.
    const bool inCanton = x < 0.42f && y < (n > 2 ? 5.0f / 9.0f : 0.5f);
    if (inCanton && !canton.empty()) {
      if (canton.size() > 1) {
        const float cx = x / 0.42f, cy = y / 0.5f;
        if (cantonDisc && std::hypot(cx - 0.5f, (cy - 0.5f) * 0.8f) < 0.25f) return canton[1];
        if (!cantonDisc && (std::abs(cx - 0.5f) < 0.1f || std::abs(cy - 0.5f) < 0.12f)) return canton[1];
      }
      return canton[0];
    }
    return c[std::min(n - 1, static_cast<size_t>(y * n))];
  }
  return c[0];
}

// A simplified coat of arms or emblem over the design, so flags that share their stripes or
// field are told apart: [x, y] its centre and `size` its height, in flag fractions.
struct Emblem {
  // Stays empty when the flag has no emblem; the painter in Load tests for that before calling
  // Paint.
  std::string kind;  // "doubleCross", "mountain" or "taeguk"
  float x = 0.5f, y = 0.5f, size = 0.5f;
  std::vector<platform::Vec4> colours;

  // Inside a shield: straight sides, then a round foot to a point; `inset` shrinks it.
  bool InShield(float px, float py, float inset) const {
    // The inset is taken off both sides, hence twice, and the whole outline scales with what is
    // left. For size 0.5 and inset 0.03, s is 0.44 and the half-width drops from 0.2 to 0.176.
    const float s = size - 2.0f * inset;
    const float hw = 0.4f * s;
    if (py < -0.5f * s || py > 0.5f * s) return false;
    if (py <= 0.1f * s) return std::abs(px) < hw;
    // t runs from 0 where the straight sides end to 1 at the bottom, and the half-width follows a
    // quarter ellipse: at t = 0.6 it is 0.8 of the full value. The max keeps rounding near the tip
    // from passing a negative number to sqrt.
    const float t = (py - 0.1f * s) / (0.4f * s);
    return std::abs(px) < hw * std::sqrt(std::max(0.0f, 1.0f - t * t));
  }

  // Writes out and returns true where the emblem covers the point; elsewhere out keeps the colour
  // already there, so the flag shows through.
  bool Paint(float u, float v, platform::Vec4& out) const {
    // The multiplication must come before the division: the float product keeps the ratio at 1.5,
    // while kWidth / kHeight on its own is an integer division giving 1.
    const float px = (u - x) * kWidth / kHeight, py = v - y;  // square units of the height
    // A short colour list repeats its last entry instead of reading past the end. It must not be
    // empty, which Load ensures by asking for two colours.
    const auto c = [&](size_t i) { return colours[std::min(i, colours.size() - 1)]; };
    if (kind == "taeguk") {
      // A red and blue disc split by an S-curve, and three black bars in each corner.
      const float r = size * 0.5f;
      if (std::hypot(px, py) < r) {
        // One full sine period spans the disc. Since v grows downwards, the first colour dips to
        // half the radius below centre at px = r/2 and the second rises as far above it at px =
        // -r/2.
        const float curve = 0.5f * r * std::sin(px / r * 3.14159265f);
        out = py < curve ? c(0) : c(1);
        return true;
      }
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
          const float qx = px - sx * r * 1.9f, qy = py - sy * r * 1.35f;
          if (std::abs(qx) < r * 0.35f && std::abs(qy) < r * 0.38f &&
              std::fmod(qy / (r * 0.76f) * 3.0f + 30.0f, 2.0f) > 0.8f) {
            out = c(2);
            return true;
          }
        }
      return false;
    }
    if (!InShield(px, py, 0.0f)) return false;
    // Inside the full outline but outside the shrunken one means the point is on the rim, 6% of
    // the emblem's size thick.
    if (!InShield(px, py, size * 0.06f)) {
      out = c(0);  // the rim
      return true;
    }
    const float s = size;
    if (kind == "doubleCross") {
      const bool bar = std::abs(px) < 0.05f * s && py > -0.36f * s && py < 0.22f * s;
      const bool upper = std::abs(px) < 0.15f * s && py > -0.27f * s && py < -0.19f * s;
      const bool lower = std::abs(px) < 0.22f * s && py > -0.11f * s && py < -0.01f * s;
      // In the middle the hills start at 0.2 - 0.05 = 0.15 of the size, above the upright's lower
      // end at 0.22, so they cover its foot and leave no gap.
      const bool hills = py > 0.2f * s - 0.05f * s * std::cos(px / s * 18.0f);
      out = hills ? c(3) : (bar || upper || lower) ? c(2) : c(1);
      return true;
    }
    // "mountain": a white peak over two wavy lines.
    const bool waves =
        py > 0.16f * s && std::fmod((py + 0.02f * s * std::sin(px / s * 25.0f)) / (0.07f * s), 2.0f) < 1.0f;
    // The slope widens the peak from a point at -0.2 to a half-width of 0.36 / 1.3 = 0.28 of the
    // size at 0.16, where the waves take over.
    const bool peak = py > -0.2f * s + std::abs(px) * 1.3f && py < 0.16f * s;
    out = waves || peak ? c(2) : c(1);
    return true;
  }
};

}  // namespace

FlagCatalogue FlagCatalogue::Load(const std::filesystem::path& path) {
  const std::string file = path.filename().string();
  const nlohmann::json j = JsonFile::Load(path);
  FlagCatalogue cat;
  const auto& flags = JsonFile::Array(file, j, "flags", "file");
  if (flags.empty()) throw ContentError(file, "flags", "needs at least one flag");
  for (size_t i = 0; i < flags.size(); ++i) {
    const auto& f = flags[i];
    const std::string entry = "flag " + std::to_string(i);
    const std::string name = JsonFile::String(file, f, "name", entry);
    const auto same = std::find(cat.names.begin(), cat.names.end(), name);
    if (same != cat.names.end())
      throw ContentError(file, entry + " '" + name + "'",
                         "the name is used twice (also flag " + std::to_string(same - cat.names.begin()) + ")");
    const std::string design = JsonFile::String(file, f, "design", entry + " '" + name + "'");
    static const char* kDesigns[] = {"horizontal", "vertical", "nordic", "cross", "plus",
                                     "triangle",   "diamond",  "canton", "disc"};
    if (std::none_of(std::begin(kDesigns), std::end(kDesigns), [&](const char* d) { return design == d; }))
      throw ContentError(file, entry + " '" + name + "'", "unknown design '" + design + "'");
    // The three designs that can be drawn in a single colour accept one; the others read c[1], and
    // "disc" takes its second colour for the disc.
    const auto colours = Colours(file, entry + " '" + name + "'", JsonFile::Field(file, f, "colors", entry),
                                 design == "horizontal" || design == "vertical" || design == "canton" ? 1 : 2);
    std::vector<platform::Vec4> canton;
    if (JsonFile::Has(f, "canton")) canton = Colours(file, entry, f["canton"], 1);
    const bool cantonDisc = JsonFile::BoolOr(file, f, "cantonDisc", entry + " '" + name + "'", false);
    // An optional disc over any design: [x, y, radius] in flag fractions (radius of height).
    bool hasDisc = JsonFile::Has(f, "disc");
    float dx = 0.5f, dy = 0.5f, dr = 0.0f;
    platform::Vec4 discColour = colours.size() > 1 ? colours[1] : colours[0];
    if (hasDisc) {
      // The range lets the centre lie outside the flag, so a disc can be cut off by an edge.
      const auto d = JsonFile::Floats(file, f, "disc", entry + " '" + name + "' [x, y, radius]", 3, -1.0f, 2.0f);
      dx = d[0];
      dy = d[1];
      dr = d[2];
      if (JsonFile::Has(f, "discColor"))
        discColour = ParseColour(file, entry, JsonFile::String(file, f, "discColor", entry + " '" + name + "'"));
    }
    Emblem emblem;
    if (JsonFile::Has(f, "emblem")) {
      const std::string e = entry + " '" + name + "' emblem";
      const auto& em = f["emblem"];
      emblem.kind = JsonFile::String(file, em, "kind", e);
      if (emblem.kind != "doubleCross" && emblem.kind != "mountain" && emblem.kind != "taeguk")
        throw ContentError(file, e, "unknown kind '" + emblem.kind + "' (doubleCross, mountain or taeguk)");
      const auto at = JsonFile::Floats(file, em, "at", e + " [x, y, size]", 3, 0.0f, 1.0f);
      emblem.x = at[0];
      emblem.y = at[1];
      emblem.size = at[2];
      emblem.colours = Colours(file, e, JsonFile::Field(file, em, "colors", e), 2);
    }
    // The "disc" design becomes a one-stripe field in its first colour. Passing on the full list
    // would paint the disc's colour as a second stripe.
    const std::string base = design == "disc" ? "horizontal" : design;
    const std::vector<platform::Vec4> baseColours =
        design == "disc" ? std::vector<platform::Vec4>{colours[0]} : colours;

    // Everything is captured by value, since the painter outlives this loop pass in both the
    // texture's callback and cat.painters. Later layers win: design, then disc, then emblem.
    auto painter = [=](float u, float v) {
      platform::Vec4 colour = Paint(base, baseColours, u, v, canton, cantonDisc);
      if (hasDisc && std::hypot((u - dx) * kWidth / kHeight, v - dy) < dr) colour = discColour;
      if (!emblem.kind.empty()) emblem.Paint(u, v, colour);
      return colour;
    };
    auto texture = std::make_shared<platform::Texture>(kWidth, kHeight);
    texture->name = name;
    texture->keepPixels = false;  // only drawn
    // Painted when the country screen first shows it.
    texture->PaintLater([painter](platform::Texture& t) {
      // Sampled at pixel centres, so u runs from 0.5/96 to 95.5/96 and never touches either edge.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) t.SetPixel(x, y, painter((x + 0.5f) / kWidth, (y + 0.5f) / kHeight));
    });
    // Painters, names and sprites each grow by one entry per flag, so a single index fits all
    // three, and the weights too.
    cat.painters.push_back(painter);
    auto sprite = platform::Sprite::Create(texture);
    sprite->name = name;
    cat.names.push_back(name);
    cat.sprites.push_back(std::move(sprite));
  }

  const auto& weights = JsonFile::Array(file, j, "weights", "file");
  if (weights.size() != flags.size())
    throw ContentError(file, "weights",
                       "needs one weight per flag: " + std::to_string(flags.size()) + " expected, " +
                           std::to_string(weights.size()) + " given");
  cat.weights = JsonFile::Floats(file, j, "weights", "weights", -1, 0.0f, 1e6f);
  // An all-zero list passes the range check on each number, so it needs a test of its own.
  if (std::all_of(cat.weights.begin(), cat.weights.end(), [](float w) { return w == 0.0f; }))
    throw ContentError(file, "weights", "are all 0: no flag could ever be drawn");

  const auto& languages = JsonFile::Array(file, j, "languageFlags", "file");
  if (static_cast<int>(languages.size()) != platform::kSystemLanguageCount)
    throw ContentError(file, "languageFlags",
                       "needs one flag per language code: " + std::to_string(platform::kSystemLanguageCount) +
                           " expected, " + std::to_string(languages.size()) + " given");
  // The position in the list is the language code, so the file has to follow the order of the
  // SystemLanguage enum.
  for (size_t i = 0; i < languages.size(); ++i) {
    const std::string language = platform::SystemLanguageName(static_cast<platform::SystemLanguage>(i));
    if (!languages[i].is_string()) throw ContentError(file, "languageFlags " + language, "must be a flag name");
    // Names are resolved to indexes here, so a misspelt flag name stops the load.
    auto it = std::find(cat.names.begin(), cat.names.end(), languages[i].get<std::string>());
    if (it == cat.names.end())
      throw ContentError(file, "languageFlags " + language, "names no flag: '" + languages[i].get<std::string>() + "'");
    cat.languageFlags.push_back(static_cast<int>(it - cat.names.begin()));
  }
  return cat;
}

}  // namespace game
