#pragma once
#include "platform/core/Math.h"

namespace platform {

/// An off-mesh link in world space: a jump across a gap or a drop to a lower level. Both
/// points must lie on the walkable surface (within the agent's climb height of it); each end
/// connects to the mesh within `radius` of it.
struct NavMeshLinkData {
  Vec3 start{0.0f};
  Vec3 end{0.0f};
  float radius = 0.5f;
  /// Walkable both ways; a drop is one-way (start at the top).
  bool bidirectional = true;

  bool operator==(const NavMeshLinkData&) const = default;
};

}  // namespace platform
