#pragma once
#include <filesystem>
#include <vector>

#include "frontend/Texts.h"

namespace game {

/// The game's words from assets/texts/*.json, one file per language:
///   {"language": "Spanish", "name": "ESPAÑOL", "texts": {"pause.resume": "SEGUIR", ...}}
/// English must be there; every other file holds exactly its ids, with the same "{0}"-style
/// places. Anything else stops start-up with a message naming the file and the entry.
class TextTables {
 public:
  static std::vector<Texts::Table> Load(const std::filesystem::path& folder);
  /// One file's table (its ids not yet compared with English's).
  static Texts::Table LoadFile(const std::filesystem::path& file);
};

}  // namespace game
