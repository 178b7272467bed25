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

constexpr int kWidth = 96;
constexpr int kHeight = 64;

platform::Vec4 ParseColour(const std::string& file, const std::string& entry, const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#' ||
      !std::all_of(hex.begin() + 1, hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    throw ContentError(file, entry, "colour '" + hex + "' must look like #RRGGBB");
  const unsigned v = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
  return platform::Vec4(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f);
}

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
  if (design == "horizontal") return c[std::min(n - 1, static_cast<size_t>(y * n))];
  if (design == "vertical") return c[std::min(n - 1, static_cast<size_t>(x * n))];
  if (design == "nordic") {
    const float cx = 0.36f, w = 0.16f, hw = 0.24f;
    const bool outer = std::abs(x - cx) < w / 2 || std::abs(y - 0.5f) < hw / 2;
    const bool inner = n > 2 && (std::abs(x - cx) < w / 4 || std::abs(y - 0.5f) < hw / 4);
    return inner ? c[2] : (outer ? c[1] : c[0]);
  }
  if (design == "cross") {  // a broad cross with a narrow one inside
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
    if (x < 0.5f * (1.0f - std::abs(y - 0.5f) * 2.0f)) return c[n - 1];
    return c[std::min(n - 2, static_cast<size_t>(y * (n - 1)))];
  }
  if (design == "diamond") {
    const float dx = std::abs(x - 0.5f) / 0.42f, dy = std::abs(y - 0.5f) / 0.4f;
    const float r = std::hypot((x - 0.5f) * 1.5f, y - 0.5f);
    if (r < 0.2f && n > 2) return c[2];
    return dx + dy < 1.0f ? c[1] : c[0];
  }
  if (design == "canton") {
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
      const auto d = JsonFile::Floats(file, f, "disc", entry + " '" + name + "' [x, y, radius]", 3, -1.0f, 2.0f);
      dx = d[0];
      dy = d[1];
      dr = d[2];
      if (JsonFile::Has(f, "discColor"))
        discColour = ParseColour(file, entry, JsonFile::String(file, f, "discColor", entry + " '" + name + "'"));
    }
    const std::string base = design == "disc" ? "horizontal" : design;
    const std::vector<platform::Vec4> baseColours =
        design == "disc" ? std::vector<platform::Vec4>{colours[0]} : colours;

    auto texture = std::make_shared<platform::Texture>(kWidth, kHeight);
    texture->name = name;
    texture->keepPixels = false;  // only drawn
    // Painted when the country screen first shows it.
    texture->PaintLater([=](platform::Texture& t) {
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
          platform::Vec4 colour = Paint(base, baseColours, u, v, canton, cantonDisc);
          if (hasDisc && std::hypot((u - dx) * kWidth / kHeight, v - dy) < dr) colour = discColour;
          t.SetPixel(x, y, colour);
        }
    });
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
  if (std::all_of(cat.weights.begin(), cat.weights.end(), [](float w) { return w == 0.0f; }))
    throw ContentError(file, "weights", "are all 0: no flag could ever be drawn");

  const auto& languages = JsonFile::Array(file, j, "languageFlags", "file");
  if (static_cast<int>(languages.size()) != platform::kSystemLanguageCount)
    throw ContentError(file, "languageFlags",
                       "needs one flag per language code: " + std::to_string(platform::kSystemLanguageCount) +
                           " expected, " + std::to_string(languages.size()) + " given");
  for (size_t i = 0; i < languages.size(); ++i) {
    const std::string language = platform::SystemLanguageName(static_cast<platform::SystemLanguage>(i));
    if (!languages[i].is_string()) throw ContentError(file, "languageFlags " + language, "must be a flag name");
    auto it = std::find(cat.names.begin(), cat.names.end(), languages[i].get<std::string>());
    if (it == cat.names.end())
      throw ContentError(file, "languageFlags " + language, "names no flag: '" + languages[i].get<std::string>() + "'");
    cat.languageFlags.push_back(static_cast<int>(it - cat.names.begin()));
  }
  return cat;
}

}  // namespace game
