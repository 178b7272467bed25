/*
 * Reads the skin catalogue, checks it against the skin records and icons, and hands the result to
 * the skins manager. AddTo creates the two components and calls Install, which runs the steps in
 * the order they depend on each other. A skin's position in the names list is its index
 * everywhere: weights, icons, records, the default skin and the unlocked skins all rely on it. A
 * failed check throws, so the manager is configured only after the checks have passed.
 */
#include "content/SkinCatalogue.h"

#include <algorithm>
#include <cmath>

#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/JsonFile.h"
#include "content/SkinRecordsFile.h"
#include "content/SkinTemplates.h"
#include "cosmetics/SkinsGenerator.h"
#include "cosmetics/SkinsManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace game {

SkinCatalogue SkinCatalogue::Load(const std::filesystem::path& path) {
  SkinCatalogue cat;
  // Kept in the catalogue because LoadIcons and CheckRecords name this file in their messages too.
  cat.file = path.filename().string();
  const std::string& file = cat.file;
  const nlohmann::json j = JsonFile::Load(path);

  const auto& skins = JsonFile::Array(file, j, "skins", "file");
  if (skins.empty()) throw ContentError(file, "skins", "needs at least one skin");
  for (size_t i = 0; i < skins.size(); ++i) {
    const std::string entry = "skin " + std::to_string(i);
    const std::string name = JsonFile::String(file, skins[i], "name", entry);
    if (name.empty()) throw ContentError(file, entry, "'name' must not be empty");
    if (std::find(cat.names.begin(), cat.names.end(), name) != cat.names.end())
      throw ContentError(file, entry + " '" + name + "'", "the name is used twice");
    const float weight = JsonFile::Float(file, skins[i], "weight", entry + " '" + name + "'");
    // NaN compares false with everything, so the test for a negative weight would let it through;
    // isfinite stops it, and infinity as well.
    if (!std::isfinite(weight) || weight < 0.0f)
      throw ContentError(file, entry + " '" + name + "'", "'weight' must be a number of 0 or more");
    cat.names.push_back(name);
    cat.weights.push_back(weight);
  }
  // Single zeros are fine: weights of 0 and 1 pass, and the first skin is just never drawn. Only a
  // list of nothing but zeros is refused.
  if (std::all_of(cat.weights.begin(), cat.weights.end(), [](float w) { return w == 0.0f; }))
    throw ContentError(file, "skins", "every 'weight' is 0: no skin could ever be drawn");
  const int count = static_cast<int>(cat.names.size());
  const auto inRange = [count](int i) { return i >= 0 && i < count; };

  cat.defaultSkin = JsonFile::Int(file, j, "defaultSkin", "file");
  if (!inRange(cat.defaultSkin))
    throw ContentError(file, "defaultSkin", "must be a skin index from 0 to " + std::to_string(count - 1));
  const auto& unlocked = JsonFile::Array(file, j, "defaultUnlocked", "file");
  for (size_t i = 0; i < unlocked.size(); ++i) {
    // An empty result means the entry is not an integer, which gets the same message as an index
    // out of range. An empty list is accepted.
    const std::optional<int> index = JsonFile::AsInt(unlocked[i]);
    if (!index || !inRange(*index))
      throw ContentError(file, "defaultUnlocked " + std::to_string(i),
                         "must be a skin index from 0 to " + std::to_string(count - 1));
    cat.defaultUnlocked.push_back(*index);
  }
  cat.price = JsonFile::Int(file, j, "price", "file");
  if (cat.price < 0) throw ContentError(file, "price", "must be 0 or more");
  return cat;
}

// Needs the names from Load. Clearing first lets it run again without appending, and icons[i] then
// belongs to names[i]: skin 2 reads 2.png.
void SkinCatalogue::LoadIcons(const std::filesystem::path& folder) {
  icons.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::filesystem::path icon = folder / (std::to_string(i) + ".png");
    std::string problem;
    auto texture = platform::Texture::LoadFile(icon, &problem);
    if (!texture)
      throw ContentError(file, "skin " + std::to_string(i) + " '" + names[i] + "'",
                         "icon " + icon.string() + " " + problem);
    // The texture's fields are set before the move below, which gives the pointer away.
    texture->name = "SkinIcon_" + names[i];
    texture->keepPixels = false;  // only drawn
    auto sprite = platform::Sprite::Create(std::move(texture));
    sprite->name = names[i];
    icons.push_back(std::move(sprite));
  }
}

void SkinCatalogue::CheckRecords(const std::string& recordsFile, const std::vector<SkinParameters>& records) const {
  // The counts are compared first, which keeps records[i] in range in the loop below.
  if (records.size() != names.size())
    throw ContentError(file, "skins",
                       std::to_string(names.size()) + " skins listed but " + recordsFile + " holds " +
                           std::to_string(records.size()) + " records");
  for (size_t i = 0; i < names.size(); ++i)
    if (records[i].m_SkinName != names[i])
      throw ContentError(file, "skin " + std::to_string(i) + " '" + names[i] + "'",
                         recordsFile + " has '" + records[i].m_SkinName + "' at this index");
}

// LoadIcons must have run before this. The selection screen takes its number of skins from
// m_SkinSprites, so an empty icon list would not match its layout.
void SkinCatalogue::Configure(SkinsManager& manager) const {
  manager.m_SkinSprites = icons;
  manager.m_SkinsWeights = weights;
  manager.m_DefaultPlayerSkin = defaultSkin;
  manager.m_DefaultUnlockedSkins = defaultUnlocked;
  manager.m_SkinPrice = price;
}

SkinCatalogue SkinCatalogue::Install(const std::filesystem::path& skinsFolder, AssetLibrary& library,
                                     SkinsGenerator& generator, SkinsManager& manager) {
  // The records refer to meshes and materials by name, so the library has to be filled before
  // SkinRecordsFile::Load looks them up.
  SkinTemplates::CreateAssets(library);
  SkinCatalogue catalogue = Load(skinsFolder / "catalogue.json");
  const std::filesystem::path recordsFile = skinsFolder / "skin_records.json";
  generator.m_SkinsParameters = SkinRecordsFile::Load(recordsFile, library);
  // Checked before the icons, so that a mismatch is reported without reading any image.
  catalogue.CheckRecords(recordsFile.filename().string(), generator.m_SkinsParameters);
  catalogue.LoadIcons(skinsFolder / "icons");
  catalogue.Configure(manager);
  manager.m_SkinsGenerator = &generator;
  return catalogue;
}

SkinsManager& SkinCatalogue::AddTo(platform::GameObject& holder, const std::filesystem::path& assets,
                                   AssetLibrary* library) {
  // Records keep their meshes and materials alive, so a private library may go away.
  AssetLibrary own;
  auto* generator = holder.AddComponent<SkinsGenerator>();
  auto* manager = holder.AddComponent<SkinsManager>();
  Install(assets / "skins", library ? *library : own, *generator, *manager);
  return *manager;
}

}  // namespace game
