/*
 * Builds each hexagon floor in two passes: first the tiles with their colliders, touch volume,
 * looks and falling sound, then the links between them by index. The tile list keeps the file's
 * order, and the neighbour, start and end lists all rely on it. Once linked, the paths are reset,
 * generated unless the floor is a down level, and handed to the location. The authoring tool runs
 * this same code with empty neighbour lists, so a tile without neighbours has to be accepted.
 */
#include "content/ContentError.h"
#include "content/CourseBuildContext.h"
#include "content/JsonFile.h"
#include "content/Layers.h"
#include "courses/FallingHexagon.h"
#include "courses/HexagonPaths.h"
#include "courses/Location.h"
#include "feedback/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

namespace {

// Checks a whole list before anything is linked from it, so callers can index the tile list
// directly. An empty list is valid and gives no indices.
std::vector<int> TileIndices(const CourseBuildContext& c, const nlohmann::json& list, const std::string& what,
                             const std::string& entry, size_t tiles) {
  if (!list.is_array()) throw ContentError(c.file, entry, what + " must be a list of tile indices");
  std::vector<int> out;
  for (const auto& v : list) {
    // The integer test comes first, so 1.5 is refused rather than cut to 1. Comparing as signed
    // 64-bit keeps -1 from turning into a huge index; on a floor of 7 tiles, 0 to 6 pass and 7
    // fails.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() >= static_cast<int64_t>(tiles))
      throw ContentError(
          c.file, entry,
          what + " names " + v.dump() + ", not a tile of the floor (0 to " + std::to_string(tiles - 1) + ")");
    out.push_back(static_cast<int>(v.get<int64_t>()));
  }
  return out;
}

}  // namespace

// Floors of flat-topped hexagon tiles (corners along x). Each tile holds in place until a
// competitor touches it; the forward neighbours were found when the course was authored.
void BuildHexagonFloors(CourseBuildContext& c) {
  const auto& floors = c.List("hexFloors");
  for (size_t f = 0; f < floors.size(); ++f) {
    const auto& h = floors[f];
    const std::string name = JsonFile::String(c.file, h, "name", "hexagon floor " + std::to_string(f));
    const std::string entry = "hexagon floor '" + name + "'";
    const std::string mode = JsonFile::String(c.file, h, "mode", entry);
    if (mode != "hidden" && mode != "normal") throw ContentError(c.file, entry, "'mode' must be hidden or normal");
    const bool hidden = mode == "hidden";
    const float radius = c.Length(h, "radius", entry);
    const float height = c.Length(h, "height", entry);
    const float fallTime = JsonFile::FloatOr(c.file, h, "fallTime", entry, 3.0f, 0.0f, 60.0f);
    const std::string colour = JsonFile::String(c.file, h, "color", entry);
    // Both materials are fetched once and shared by all tiles of the floor. `white` is the floor's
    // own colour, whatever that is.
    const auto white = c.Material(colour), green = c.Material("green");

    GameObject* floor = c.Group(name);
    auto* paths = floor->AddComponent<HexagonPaths>();
    paths->m_IsDownLevel = JsonFile::BoolOr(c.file, h, "downLevel", entry, false);
    paths->m_NavmeshSurface = c.surface;

    const auto& tiles = JsonFile::Array(c.file, h, "tiles", entry);
    const auto& neighbours = JsonFile::Array(c.file, h, "neighbours", entry);
    if (tiles.empty()) throw ContentError(c.file, entry, "'tiles' must list at least one tile");
    // The linking pass reads `neighbours[i]` for every tile, so the counts must agree before any
    // tile is made.
    if (neighbours.size() != tiles.size())
      throw ContentError(c.file, entry, "'neighbours' must hold one list per tile (run the hex_neighbours tool)");
    // Resting: a box that tiles the floor exactly (the hexagon's flats, its middle band);
    // falling: the prism's own hull, so it tumbles like a hexagon.
    const Vec3 box(1.5f * radius, height, std::sqrt(3.0f) * radius);
    const auto prism = platform::ProceduralMeshes::HexagonPrism(radius, height, 0.0f);
    // Half a height down, applied to tiles and taken back from the hull. With height 0.4, a tile
    // listed at y = 2 has its origin at 1.8; a prism vertex at y = 0 moves to 0.2 and so ends up
    // at 2 again.
    const Vec3 lift(0.0f, -height * 0.5f, 0.0f);
    std::vector<Vec3> hull;
    for (const Vec3& v : prism->vertices()) hull.push_back(v - lift);
    for (size_t i = 0; i < tiles.size(); ++i) {
      const auto p = JsonFile::Numbers(c.file, tiles[i], "a tile [x, y, z] (its top centre)", entry, 3,
                                       -CourseLimits::kCoordinate, CourseLimits::kCoordinate);
      GameObject* go = c.scene.CreateObject("Hexagon", &floor->transform());
      go->SetLayer(Layers::kHexagon);
      // The tile's origin is the middle of its slab; the listed point is its top.
      go->transform().SetPosition(Vec3(p[0], p[1], p[2]) + lift);
      auto* tile = go->AddComponent<FallingHexagon>();
      tile->m_Location004Mode = hidden;
      tile->m_FallTime = fallTime;
      tile->m_WhiteMaterial = white;
      tile->m_GreenMaterial = green;
      tile->m_HexagonPath = paths;
      // The listener keeps a Ref, not a pointer, and plays the sound only if both the tile and the
      // sound manager exist when the fall starts.
      platform::Ref<FallingHexagon> tileRef(tile);
      tile->onStartedFalling.AddPersistentListener([tileRef] {
        SoundManager* s = SoundManager::s_Instance;
        if (FallingHexagon* t = tileRef.Get(); s && t) s->PlayEffectAt("tile_fall", t->transform().position());
      });
      // With radius 2 the box is 3 wide and about 3.46 deep, the same area as the hexagon. Its
      // corner tips stick out 0.5 on each side in x, where the boxes of the next columns cover
      // them.
      go->AddComponent<platform::BoxCollider>(Vec3(0.0f), box);
      auto* mesh = go->AddComponent<platform::MeshCollider>(hull, prism->indices(), true);
      // The hull starts disabled so that the plain box alone carries characters while the tile
      // rests.
      mesh->SetEnabled(false);
      // A kinematic body ignores gravity and pushes, which is what holds the tile in place at the
      // start.
      go->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
      tile->m_NavMeshModifier = go->AddComponent<platform::NavMeshModifier>();
      // A touch is a character within a few centimetres above the top.
      c.TriggerBox(*go, "Touch", go->transform().position() + Vec3(0.0f, height * 0.5f + 0.15f, 0.0f),
                   Vec3(box.x - 0.1f, 0.3f, box.z - 0.1f))
          ->SetLayer(Layers::kHexagon);
      c.Look(*go, "hexagon", Vec3(radius * 2.0f, height, radius * 2.0f), colour);
      // This has to follow the look, which is where a renderer is added; without visuals there may
      // be none to find.
      tile->m_MeshRenderer = go->GetComponent<platform::MeshRenderer>();
      GameObject* mark = c.scene.CreateObject("RevealMark", &go->transform());
      // The position is relative to the tile. The offset of 0.04 is half the mark's thickness of
      // 0.08, so its underside lies level with the tile's top.
      mark->transform().SetLocalPosition(Vec3(0.0f, height * 0.5f + 0.04f, 0.0f));
      c.Look(*mark, "mark", Vec3(radius, 0.08f, radius), "white");
      mark->SetActive(false);
      tile->m_RevealMark = mark;
      // Tiles are appended in file order, which makes a tile's place in this list the index the
      // JSON uses for it.
      paths->m_AllHexagons.push_back(tile);
      c.location->m_FallingHexagons.emplace_back(tile);
    }
    // Linking waits for a second pass because a tile may name a neighbour listed after it: tile 0
    // can point to tile 5, which must exist by then.
    for (size_t i = 0; i < tiles.size(); ++i) {
      const std::string e = entry + " tile " + std::to_string(i);
      FallingHexagon* tile = paths->m_AllHexagons[i].Get();
      for (int n : TileIndices(c, neighbours[i], "'neighbours'", e, tiles.size())) {
        FallingHexagon* next = paths->m_AllHexagons[static_cast<size_t>(n)].Get();
        // Paths only ever step forward; a neighbour behind could make a walk go round forever.
        if (!(next->transform().position().z > tile->transform().position().z))
          throw ContentError(c.file, e, "neighbour " + std::to_string(n) + " does not lie further along z");
        // Reached only by neighbours with a strictly greater z. A tile at the same z is refused
        // too, since two such tiles could name each other and form a loop.
        tile->m_NearestHexagons.push_back(next);
      }
    }
    // Start and end tiles go through the same index check, but nothing here demands that either
    // list has an entry.
    for (int i : TileIndices(c, JsonFile::Field(c.file, h, "start", entry), "'start'", entry, tiles.size()))
      paths->m_StartHexagons.push_back(paths->m_AllHexagons[static_cast<size_t>(i)]);
    for (int i : TileIndices(c, JsonFile::Field(c.file, h, "end", entry), "'end'", entry, tiles.size()))
      paths->m_EndHexagons.push_back(paths->m_AllHexagons[static_cast<size_t>(i)]);
    // The scene's own state for the first stage: paths drawn as at any reset.
    paths->ResetPaths();
    // A down level is left in its reset state, with no paths generated at build time.
    if (!paths->m_IsDownLevel) paths->GeneratePaths();
    // One entry per floor in file order; the authoring tool matches floors to their JSON by this
    // position.
    c.location->m_HexagonPaths.emplace_back(paths);
  }
}

}  // namespace game
