#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Sprite;
}

namespace game {

/// The flags file: simple flag designs drawn into sprites at start-up, the bots' weights and
/// the flag of each of the 43 device languages.
struct FlagCatalogue {
  std::vector<std::string> names;
  std::vector<std::shared_ptr<platform::Sprite>> sprites;
  /// Each flag's colour (RGBA) at a point (u across from the hoist, v down, both 0 to 1): what
  /// its sprite is painted from.
  std::vector<std::function<platform::Vec4(float u, float v)>> painters;
  std::vector<float> weights;
  /// Index into `sprites` for each language code, in language code order.
  std::vector<int> languageFlags;

  /// Loads, checks and draws; a bad entry is a ContentError naming the file and the entry.
  static FlagCatalogue Load(const std::filesystem::path& file);
};

}  // namespace game
