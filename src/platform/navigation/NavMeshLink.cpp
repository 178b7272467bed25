/*
 * Copies the link's values into world space, moving both points by the object's transform and
 * passing the radius on unscaled.
 */
#include "platform/navigation/NavMeshLink.h"

#include "platform/core/Transform.h"

namespace platform {

NavMeshLinkData NavMeshLink::WorldData() const {
  NavMeshLinkData d;
  d.start = transform().TransformPoint(startPoint);
  d.end = transform().TransformPoint(endPoint);
  d.radius = radius;
  d.bidirectional = bidirectional;
  return d;
}

}  // namespace platform
