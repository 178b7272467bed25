/*
 * Keeps the game's named colours in one table, which the lookups share.
 */
#include "content/Palette.h"

#include <map>

namespace game {

namespace {
const std::map<std::string, platform::Vec4>& Colours() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  static const std::map<std::string, platform::Vec4> colours = {
      {"pink", {1.00f, 0.62f, 0.78f, 1}},   {"lilac", {0.74f, 0.64f, 1.00f, 1}},    {"mint", {0.55f, 0.93f, 0.78f, 1}},
      {"butter", {1.00f, 0.90f, 0.50f, 1}}, {"lavender", {0.62f, 0.58f, 0.92f, 1}}, {"coral", {1.00f, 0.45f, 0.40f, 1}},
      {"orange", {1.00f, 0.62f, 0.25f, 1}}, {"green", {0.35f, 0.85f, 0.40f, 1}},    {"gold", {1.00f, 0.80f, 0.20f, 1}},
      {"white", {0.97f, 0.97f, 1.00f, 1}},  {"sky", {0.55f, 0.80f, 1.00f, 1}},      {"ink", {0.18f, 0.16f, 0.30f, 1}},
  };
  return colours;
}
}  // namespace

platform::Vec4 Palette::Get(const std::string& name) {
  auto it = Colours().find(name);
  return it == Colours().end() ? platform::Vec4(0.85f, 0.85f, 0.88f, 1) : it->second;
}

bool Palette::Has(const std::string& name) { return Colours().count(name) != 0; }

std::string Palette::Names() {
  std::string out;
  // The map is sorted, so the names come out alphabetically: "butter" is added bare, then ",
  // coral" and so on.
  for (const auto& [name, colour] : Colours()) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace game
