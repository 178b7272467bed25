#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshLinkData.h"

namespace platform {

/// Input of a navigation build in world space: triangles (three indices each) and the
/// off-mesh links. Triangles count from both sides, so content winding does not matter: a
/// surface is walkable where it is flat enough and has room above it.
struct NavMeshGeometry {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  std::vector<NavMeshLinkData> links;

  /// Empties the lists, keeping their storage for the next collection.
  void Clear() {
    vertices.clear();
    indices.clear();
    links.clear();
  }
};

}  // namespace platform
