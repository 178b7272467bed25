#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMeshLinkData.h"

namespace platform {

/// An off-mesh link placed in the scene (a jump across a gap, a drop to a lower level). The
/// surface above it in the hierarchy builds it in; its points are in this object's frame and
/// must lie on walkable ground.
class NavMeshLink : public Component {
 public:
  /// The link's two ends in the object's frame, metres.
  Vec3 startPoint{0.0f, 0.0f, -1.0f};
  Vec3 endPoint{0.0f, 0.0f, 1.0f};
  /// How far from each point the link looks for the mesh.
  float radius = 0.5f;
  bool bidirectional = true;

  /// The link at the object's current pose.
  NavMeshLinkData WorldData() const;
};

}  // namespace platform
