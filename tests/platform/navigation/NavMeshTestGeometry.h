/*
 * Builds box meshes for navigation tests by appending four vertices and two triangles per face, so
 * boxes added one after another share one geometry.
 */
#pragma once
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshGeometry.h"

namespace navtest {

/// Appends an axis-aligned box, its faces wound outwards.
inline void AddBox(platform::NavMeshGeometry& g, const platform::Vec3& min, const platform::Vec3& max) {
  using platform::Vec3;
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      Vec3 quad[4];
      for (int k = 0; k < 4; ++k) {
        Vec3 p;
        p[axis] = side ? max[axis] : min[axis];
        p[u] = (k == 1 || k == 2) ? max[u] : min[u];
        p[v] = (k >= 2) ? max[v] : min[v];
        quad[k] = p;
      }
      Vec3 outward(0.0f);
      outward[axis] = side ? 1.0f : -1.0f;
      // The corner order gives a normal along plus axis, so the min side (side 0) comes out inward
      // and its indices are read backwards, as 3,2,0 and 2,1,0.
      const bool flip = glm::dot(glm::cross(quad[1] - quad[0], quad[2] - quad[0]), outward) < 0.0f;
      const uint32_t base = static_cast<uint32_t>(g.vertices.size());
      for (const Vec3& p : quad) g.vertices.push_back(p);
      const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
      for (int k = 0; k < 6; ++k) g.indices.push_back(base + (flip ? order[5 - k] : order[k]));
    }
}

}  // namespace navtest
