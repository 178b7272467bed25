#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshLinkData.h"

namespace platform {

/// Input of a navigation build in world space: triangles (three indices each, counter-
/// clockwise seen from outside, so that (b - a) x (c - a) points away from the solid) and the
/// off-mesh links.
struct NavMeshGeometry {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  std::vector<NavMeshLinkData> links;

  void Clear() {
    vertices.clear();
    indices.clear();
    links.clear();
  }
};

}  // namespace platform
