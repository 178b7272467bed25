#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Sprite;
}

namespace game {

/// The flags file: simple flag designs drawn into sprites at start-up, the bots' weights and
/// the flag of each of the 43 device languages.
struct FlagCatalogue {
  std::vector<std::string> names;
  std::vector<std::shared_ptr<platform::Sprite>> sprites;
  std::vector<float> weights;
  /// Index into `sprites` for each language code, in language code order.
  std::vector<int> languageFlags;

  /// Loads, checks and draws; a bad entry is a ContentError naming the file and the entry.
  static FlagCatalogue Load(const std::filesystem::path& file);
};

}  // namespace game
