/*
 * Chains random neighbouring tiles into paths and keeps the rest of the floor out of the
 * navigation build. FindNearest fills the neighbour lists that Walk draws from. For a new stage,
 * ResetPaths must run before GeneratePaths, because Walk stops at a tile that still has a link.
 * Neither of them rebuilds the navigation, while InsertPath does so at once.
 */
#include "courses/HexagonPaths.h"

#include "courses/FallingHexagon.h"
#include "courses/NavRebuilds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/MeshRenderer.h"

namespace game {

namespace {
// The tiles still there: a floor's tiles go only with the whole course.
std::vector<FallingHexagon*> Tiles(const std::vector<platform::Ref<FallingHexagon>>& refs) {
  std::vector<FallingHexagon*> tiles;
  tiles.reserve(refs.size());
  for (const auto& ref : refs)
    if (FallingHexagon* t = ref.Get()) tiles.push_back(t);
  return tiles;
}

void MarkStatic(FallingHexagon& tile, bool onPath) {
  tile.m_IsStaticHexagon = onPath;
  if (auto* modifier = tile.m_NavMeshModifier.Get()) modifier->ignoreFromBuild = !onPath;
}
}  // namespace

void HexagonPaths::Walk(FallingHexagon* tile) {
  while (tile) {
    MarkStatic(*tile, true);
    // A tile with no forward neighbour ends the path, and one already linked joins it to an older
    // path: if A leads to B and B to C, a walk from D that draws B stops there and shares B to C.
    if (tile->m_NearestHexagons.empty() || tile->m_NextHexagon) return;
    const int k = platform::Random::Range(0, static_cast<int>(tile->m_NearestHexagons.size()));
    FallingHexagon* next = tile->m_NearestHexagons[static_cast<size_t>(k)].Get();
    tile->m_NextHexagon = next;
    tile = next;
  }
}

void HexagonPaths::ResetPaths() {
  for (FallingHexagon* tile : Tiles(m_AllHexagons)) {
    tile->m_NextHexagon = nullptr;
    MarkStatic(*tile, false);
    tile->SetWhiteMaterial();
  }
  // Has to follow the loop above, which also clears start and end tiles listed in m_AllHexagons.
  for (const auto* ends : {&m_StartHexagons, &m_EndHexagons})
    for (FallingHexagon* tile : Tiles(*ends)) {
      MarkStatic(*tile, true);
      tile->SetGreenMaterial();
    }
}

void HexagonPaths::GeneratePaths() {
  for (FallingHexagon* tile : Tiles(m_StartHexagons)) Walk(tile);
}

void HexagonPaths::InsertPath(FallingHexagon* tile) {
  Walk(tile);
  RebuildNavMesh();
}

void HexagonPaths::RebuildNavMesh() { NavRebuilds::Rebuild(m_NavmeshSurface.Get()); }

void HexagonPaths::FindNearest() {
  for (FallingHexagon* tile : Tiles(m_AllHexagons)) tile->m_NearestHexagons = GetIntersectsHexagons(*tile);
}

void HexagonPaths::DebugInsertPath() { InsertPath(m_DebugInsertPath.Get()); }

std::vector<platform::Ref<FallingHexagon>> HexagonPaths::GetIntersectsHexagons(const FallingHexagon& h) const {
  std::vector<platform::Ref<FallingHexagon>> out;
  const auto* hr = h.gameObject().GetComponent<platform::MeshRenderer>();
  if (!hr) return out;
  const platform::Bounds hb = hr->bounds();
  for (FallingHexagon* t : Tiles(m_AllHexagons)) {
    if (t == &h) continue;
    const auto* tr = t->gameObject().GetComponent<platform::MeshRenderer>();
    if (!tr) continue;
    const platform::Bounds tb = tr->bounds();
    // Only a strictly larger z counts, so paths cannot loop: for a tile at z = 4, a touching one
    // at z = 4 is left out and one at z = 5 is kept.
    if (tb.Intersects(hb) && t->transform().position().z > h.transform().position().z) out.push_back(t);
  }
  return out;
}

}  // namespace game
