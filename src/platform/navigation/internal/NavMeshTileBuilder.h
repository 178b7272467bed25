#pragma once
// Private to the navigation module: one Recast tile build.
#include <Recast.h>

#include <cstdint>
#include <vector>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshLinkData.h"

namespace platform {

/// Triangles and links of one tile, in world space.
struct NavMeshTileInput {
  int tileX = 0;
  int tileY = 0;
  /// The tile's own box (x and z; y spans the triangles); the border is added here.
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
  const float* vertices = nullptr;
  int vertexCount = 0;
  /// Indices of the triangles that overlap the tile with its border.
  const int* triangles = nullptr;
  int triangleCount = 0;
  /// Links that start inside the tile.
  const NavMeshLinkData* const* links = nullptr;
  int linkCount = 0;
};

/// Turns tile input into Detour tile data: voxelise, filter, erode by the agent radius,
/// partition, trace contours, polygons and height detail.
class NavMeshTileBuilder {
 public:
  explicit NavMeshTileBuilder(const NavMeshBuildSettings& settings);

  /// Tile edge in world units and the border (voxels around a tile that it reads).
  float tileWorldSize() const { return m_Config.tileSize * m_Config.cs; }
  float borderWorldSize() const { return m_Config.borderSize * m_Config.cs; }
  bool valid() const { return m_Valid; }

  /// Detour tile data (owned by the caller, freed with dtFree), or nullptr when the tile
  /// holds nothing walkable or the build failed.
  unsigned char* Build(const NavMeshTileInput& input, int& dataSize);

 private:
  class Context : public rcContext {
   protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override;
  };

  NavMeshBuildSettings m_Settings;
  rcConfig m_Config{};
  bool m_Valid = false;
  Context m_Context;
  // Reused between tiles.
  std::vector<unsigned char> m_Areas;
  std::vector<float> m_LinkVertices, m_LinkRadii;
  std::vector<unsigned short> m_LinkFlags;
  std::vector<unsigned char> m_LinkAreas, m_LinkDirections;
  std::vector<unsigned int> m_LinkIds;
};

}  // namespace platform
