#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cosmetics/SkinParameters.h"

namespace platform {
class GameObject;
class Sprite;
}  // namespace platform

namespace game {

class AssetLibrary;
class SkinsGenerator;
class SkinsManager;

/// The skin catalogue file: per skin its name and bot weight, the default skin, the skins
/// unlocked on a fresh install and the price of a random unlock; with the icon of each skin.
struct SkinCatalogue {
  std::vector<std::string> names;
  std::vector<float> weights;
  int defaultSkin = 0;
  std::vector<int> defaultUnlocked;
  int price = 300;
  std::vector<std::shared_ptr<platform::Sprite>> icons;

  /// Reads and checks the file; a bad entry is a ContentError naming the file and the entry.
  static SkinCatalogue Load(const std::filesystem::path& file);
  /// Loads `folder`/<index>.png for every skin; a missing or unreadable icon is a ContentError.
  void LoadIcons(const std::filesystem::path& folder);
  /// The records must match the catalogue skin for skin (same count, same names in order).
  void CheckRecords(const std::string& recordsFile, const std::vector<SkinParameters>& records) const;

  /// Hands the catalogue to the manager (icons, weights, defaults, price).
  void Configure(SkinsManager& manager) const;

  /// Everything the scene needs from a skins folder (catalogue.json, skin_records.json,
  /// icons/): creates the skins' shared assets in `library`, reads the records into
  /// `generator`, checks the three against each other and configures `manager` with the
  /// generator. Any mismatch is a ContentError.
  static SkinCatalogue Install(const std::filesystem::path& skinsFolder, AssetLibrary& library,
                               SkinsGenerator& generator, SkinsManager& manager);
  /// Adds a SkinsGenerator and a SkinsManager to `holder`, installed from `assets`/skins.
  /// The skins' meshes and materials go into `library` (a private one when none is given).
  static SkinsManager& AddTo(platform::GameObject& holder, const std::filesystem::path& assets,
                             AssetLibrary* library = nullptr);

  std::string file;  // name used in messages
};

}  // namespace game
