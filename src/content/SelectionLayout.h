#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Template.h"

namespace platform {
class Scene;
class Sprite;
}  // namespace platform

namespace game {

/// Where the cells of a selection screen stand: worked out at authoring time by the layout
/// tools (one cell per skin or flag, then rows), stored in assets/ui, and read by the game.
struct SelectionLayout {
  struct Cell {
    int index = 0;            // skin index, or the flag's position in the flag catalogue
    platform::Vec2 position;  // from the grid's top-left corner, reference canvas units, y up
  };
  platform::Vec2 cellSize{0.0f};
  std::vector<Cell> cells;

  /// Lays out `count` skin cells (or flag cells) in rows of `columns` with the authoring
  /// tools, using `cell` as the prefab.
  static SelectionLayout ForSkins(platform::Scene& scene, const platform::Template& cell,
                                  const std::vector<std::shared_ptr<platform::Sprite>>& icons);
  static SelectionLayout ForCountries(platform::Scene& scene, const platform::Template& cell,
                                      const std::vector<std::shared_ptr<platform::Sprite>>& flags);

  std::string Text() const;

  /// Both committed layout files (name, text) for the catalogues in `assets`: what the
  /// ui_layout tool writes and what the staleness test compares with.
  using Files = std::vector<std::pair<std::string, std::string>>;
  static Files Make(platform::Scene& scene, const std::filesystem::path& assets);
  /// A malformed file, or one whose cells do not cover 0…count-1 once each, is a
  /// ContentError naming the file and the entry.
  static SelectionLayout Load(const std::filesystem::path& file, int count);
};

}  // namespace game
