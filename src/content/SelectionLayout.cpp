/*
 * Works out where the cells of the skin and country screens stand, turns the result into JSON text
 * and reads such a file back. Make loads the catalogues, then ForSkins and ForCountries spawn real
 * cells in the scene, let Arrange place them in rows, keep the numbers and destroy the objects.
 * Text writes a layout as JSON, and Load accepts one only if it fits the catalogue's current
 * count. Both sides meet in the cell index, a place in the skin or flag list, so a catalogue that
 * changes length needs new files.
 */
#include "content/SelectionLayout.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "content/ContentError.h"
#include "content/FlagCatalogue.h"
#include "content/JsonFile.h"
#include "content/SelectionScreens.h"
#include "content/SkinCatalogue.h"
#include "cosmetics/SkinsManager.h"
#include "frontend/Editor_ArrayPlacement.h"
#include "frontend/Editor_CountriesItemsSpawn.h"
#include "frontend/Editor_SkinItemsSpawn.h"
#include "frontend/SelectCountryItem.h"
#include "frontend/UISelectSkinItem.h"
#include "match/Countries.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

constexpr float kGap = 14.0f;

// Anchors and pivot all sit in the parent's top left corner and the size is zero, so positions
// inside count from that corner: x grows to the right, and lower rows have a negative y.
platform::RectTransform* TopLeft(platform::Scene& s, const std::string& name, platform::RectTransform* parent) {
  platform::RectTransform* r = platform::CreateUIObject(s, name, parent);
  r->Set(platform::Vec2(0.0f, 1.0f), platform::Vec2(0.0f, 1.0f), platform::Vec2(0.0f, 1.0f), platform::Vec2(0.0f),
         platform::Vec2(0.0f));
  return r;
}

// The spawned cells go into rows of `columns`, each row placed with the array tool, and the
// rows placed below one another the same way.
SelectionLayout Arrange(platform::Scene& s, platform::RectTransform& grid, int columns,
                        const std::function<int(platform::RectTransform&)>& indexOf) {
  // Gathered before any row exists: the loop below adds rows to this same grid and moves the cells
  // out of it, which would change the child list during the walk.
  std::vector<platform::RectTransform*> cells;
  for (platform::Transform* child : grid.transform().children())
    if (auto* r = child->gameObject().GetComponent<platform::RectTransform>()) cells.push_back(r);
  SelectionLayout layout;
  if (cells.empty()) return layout;
  // The first cell's size stands for all of them; every cell is set to it below.
  layout.cellSize = cells[0]->sizeDelta();
  auto* rowsTool = s.CreateObject("Rows")->AddComponent<Editor_ArrayPlacement>();
  rowsTool->offset = platform::Vec3(0.0f, -(layout.cellSize.y + kGap), 0.0f);
  std::vector<platform::RectTransform*> rowOf;
  // Steps one row at a time, so `columns` must be above 0 or the loop would not end. Ten cells in
  // 4 columns start rows at 0, 4 and 8, and std::min cuts the last row to two cells.
  for (size_t start = 0; start < cells.size(); start += static_cast<size_t>(columns)) {
    platform::RectTransform* row = TopLeft(s, "Row", &grid);
    rowsTool->objects.emplace_back(&row->transform());
    auto* rowTool = row->gameObject().AddComponent<Editor_ArrayPlacement>();
    rowTool->offset = platform::Vec3(layout.cellSize.x + kGap, 0.0f, 0.0f);
    for (size_t k = start; k < std::min(cells.size(), start + static_cast<size_t>(columns)); ++k) {
      cells[k]->Set(platform::Vec2(0.0f, 1.0f), platform::Vec2(0.0f, 1.0f), platform::Vec2(0.0f, 1.0f),
                    platform::Vec2(0.0f), layout.cellSize);
      cells[k]->SetParent(row, false);
      rowTool->objects.emplace_back(&cells[k]->transform());
      // Runs parallel to `cells`: rowOf[k] is the row that holds cells[k], which the final sum
      // relies on.
      rowOf.push_back(row);
    }
    rowTool->PlaceObjects();
  }
  rowsTool->PlaceObjects();
  // Positions are read only after both placing passes. A cell's own position is relative to its
  // row, so the row's is added to make it relative to the grid.
  for (size_t k = 0; k < cells.size(); ++k)
    layout.cells.push_back({indexOf(*cells[k]), rowOf[k]->anchoredPosition() + cells[k]->anchoredPosition()});
  return layout;
}

void Clean(platform::Scene& s, platform::GameObject& root) { s.Destroy(&root); }

}  // namespace

SelectionLayout SelectionLayout::ForSkins(platform::Scene& s, const platform::Template& cell,
                                          const std::vector<std::shared_ptr<platform::Sprite>>& icons) {
  platform::GameObject* root = s.CreateObject("SkinLayout");
  auto* skins = root->AddComponent<SkinsManager>();
  skins->m_SkinSprites = icons;
  auto* spawn = root->AddComponent<Editor_SkinItemsSpawn>();
  spawn->prefab = cell;
  spawn->skinsManager = skins;
  platform::RectTransform* grid = TopLeft(s, "Grid", nullptr);
  spawn->parent = grid;
  spawn->Create();
  SelectionLayout layout = Arrange(s, *grid, 4, [](platform::RectTransform& r) {
    return r.gameObject().GetComponent<UISelectSkinItem>()->m_SkinIdx;
  });
  // The grid was created without a parent, so it needs its own removal beside the root. The layout
  // holds plain numbers and outlives both.
  Clean(s, *root);
  Clean(s, grid->gameObject());
  return layout;
}

SelectionLayout SelectionLayout::ForCountries(platform::Scene& s, const platform::Template& cell,
                                              const std::vector<std::shared_ptr<platform::Sprite>>& flags) {
  platform::GameObject* root = s.CreateObject("CountryLayout");
  auto* countries = root->AddComponent<Countries>();
  countries->allSprites = flags;
  auto* spawn = root->AddComponent<Editor_CountriesItemsSpawn>();
  spawn->prefab = cell;
  spawn->countries = countries;
  platform::RectTransform* grid = TopLeft(s, "Grid", nullptr);
  spawn->parent = grid;
  spawn->Create();
  // A cell's country is its flag's place in the catalogue, as the screen reads it.
  SelectionLayout layout = Arrange(s, *grid, 6, [&flags](platform::RectTransform& r) {
    const auto* img = r.gameObject().GetComponent<SelectCountryItem>()->countryImg.Get();
    // Compares sprite pointers, not pictures, so the cell must show the very object held in
    // `flags`. A sprite that isn't found gives -1, an index Load refuses.
    const auto it = std::find(flags.begin(), flags.end(), img ? img->sprite : nullptr);
    return it == flags.end() ? -1 : static_cast<int>(it - flags.begin());
  });
  Clean(s, *root);
  Clean(s, grid->gameObject());
  return layout;
}

// Returns file names paired with their text and writes nothing to disk. The icons must be loaded
// before ForSkins, which receives them as its sprite list.
SelectionLayout::Files SelectionLayout::Make(platform::Scene& scene, const std::filesystem::path& assets) {
  SkinCatalogue skins = SkinCatalogue::Load(assets / "skins" / "catalogue.json");
  skins.LoadIcons(assets / "skins" / "icons");
  const FlagCatalogue flags = FlagCatalogue::Load(assets / "countries.json");
  return {{"skin_cells.json", ForSkins(scene, SelectionScreens::SkinCell(), skins.icons).Text()},
          {"country_cells.json", ForCountries(scene, SelectionScreens::CountryCell(), flags.sprites).Text()}};
}

// One cell a line, so a change of layout reads well in a diff.
std::string SelectionLayout::Text() const {
  const auto pair = [](const platform::Vec2& v) { return nlohmann::json::array({v.x, v.y}).dump(); };
  std::string out = "{\n \"cellSize\": " + pair(cellSize) + ",\n \"cells\": [\n";
  for (size_t k = 0; k < cells.size(); ++k) {
    out += "  {\"index\": " + std::to_string(cells[k].index) + ", \"position\": " + pair(cells[k].position) + "}";
    // JSON allows no comma after the last entry, so that one gets only the line break.
    out += k + 1 < cells.size() ? ",\n" : "\n";
  }
  return out + " ]\n}\n";
}

// Throws ContentError on the first broken rule. Cells keep the order of the file, so callers must
// go by each cell's index, not by its place in the list.
SelectionLayout SelectionLayout::Load(const std::filesystem::path& file, int count) {
  const std::string name = file.filename().string();
  const nlohmann::json j = JsonFile::Load(file);
  SelectionLayout layout;
  // Far beyond any screen: a bigger number is a typing slip, not a layout.
  constexpr float kMaxExtent = 1e5f;
  const auto pair = [&](const nlohmann::json& v, const std::string& entry) {
    if (!v.is_array() || v.size() != 2) throw ContentError(name, entry, "expected [x, y]");
    const auto n = JsonFile::Numbers(name, v, "[x, y]", entry, 2, -kMaxExtent, kMaxExtent);
    return platform::Vec2(n[0], n[1]);
  };
  layout.cellSize = pair(JsonFile::Field(name, j, "cellSize", "file"), "cellSize");
  // The shared number range admits zero and negative values, which suit positions but not a size.
  if (layout.cellSize.x <= 0.0f || layout.cellSize.y <= 0.0f)
    throw ContentError(name, "cellSize", "width and height must be above 0");
  const nlohmann::json& cells = JsonFile::Array(name, j, "cells", "file");
  // A negative count would turn into a huge size_t, hence the clamp to 0.
  std::vector<bool> seen(static_cast<size_t>(std::max(count, 0)), false);
  for (size_t k = 0; k < cells.size(); ++k) {
    const std::string entry = "cells/" + std::to_string(k);
    Cell c;
    c.index = JsonFile::Int(name, cells[k], "index", entry);
    c.position = pair(JsonFile::Field(name, cells[k], "position", entry), entry + "/position");
    // The range tests come first so that `seen` is never read out of bounds. With a count of 3,
    // the indices 0, 2, 2 fail here at the third entry.
    if (c.index < 0 || c.index >= count || seen[static_cast<size_t>(c.index)])
      throw ContentError(
          name, entry,
          "index " + std::to_string(c.index) + " is outside 0.." + std::to_string(count - 1) + " or given twice");
    seen[static_cast<size_t>(c.index)] = true;
    layout.cells.push_back(c);
  }
  // In range, without repeats and exactly `count` long means each index from 0 to count - 1
  // appears once. With a count of 3, the indices 0, 2 pass the loop and fail here.
  if (static_cast<int>(layout.cells.size()) != count)
    throw ContentError(name, "cells",
                       std::to_string(layout.cells.size()) + " cells for " + std::to_string(count) +
                           ": run ui_layout after changing the catalogue");
  return layout;
}

}  // namespace game
