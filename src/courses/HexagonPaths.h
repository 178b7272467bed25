#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class NavMeshSurface;
}

namespace game {

class FallingHexagon;

/// The path state of one hexagon floor: random chains of tiles leading forward (along z),
/// the only tiles of the floor that the navigation surface is built from.
class HexagonPaths : public platform::Component {
 public:
  bool m_IsDownLevel = false;
  std::vector<platform::Ref<FallingHexagon>> m_AllHexagons;
  std::vector<platform::Ref<FallingHexagon>> m_StartHexagons;
  std::vector<platform::Ref<FallingHexagon>> m_EndHexagons;
  platform::Ref<platform::NavMeshSurface> m_NavmeshSurface;
  platform::Ref<FallingHexagon> m_DebugInsertPath;

  /// Clears every path; start and end tiles stay marked and green.
  void ResetPaths();
  /// One random path from every start tile (later ones may join earlier ones).
  void GeneratePaths();
  /// One random path from `tile`, then a navigation rebuild.
  void InsertPath(FallingHexagon* tile);
  void RebuildNavMesh();
  /// Authoring: every tile's forward neighbours, from the renderers' bounds.
  void FindNearest();
  void DebugInsertPath();

 private:
  void Walk(FallingHexagon* tile);
  std::vector<platform::Ref<FallingHexagon>> GetIntersectsHexagons(const FallingHexagon& hexagon) const;
};

}  // namespace game
