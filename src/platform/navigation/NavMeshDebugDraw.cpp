/*
 * Draws a path as one line per pair of neighbouring corners, so fewer than two corners draw
 * nothing.
 */
#include "platform/navigation/NavMeshDebugDraw.h"

#include "platform/navigation/NavMeshPath.h"

namespace platform {

void NavMeshDebugDraw::DrawPath(const NavMeshPath& path, const Vec4& color) {
  const std::vector<Vec3>& c = path.corners();
  for (size_t i = 1; i < c.size(); ++i) Line(c[i - 1], c[i], color);
}

}  // namespace platform
