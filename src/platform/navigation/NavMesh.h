#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"

namespace platform {

class NavMeshDebugDraw;

/// Queries on the navigation surfaces of the running engine (Engine::Current()); without an
/// engine or a built surface nothing is found.
class NavMesh {
 public:
  /// Nearest point on a surface within `maxDistance` metres; no hit (infinite position) otherwise.
  static NavMeshHit SamplePosition(const Vec3& position, float maxDistance);
  /// The same, filling `hit`; true when something was found.
  static bool SamplePosition(const Vec3& position, NavMeshHit& hit, float maxDistance) {
    hit = SamplePosition(position, maxDistance);
    return hit.hit;
  }
  /// Fills `path` (reuse it: no allocation); false with no corners when there is no path.
  static bool CalculatePath(const Vec3& start, const Vec3& end, NavMeshPath& path);
  /// Convenience form: the corners, start first; empty when there is no path.
  static std::vector<Vec3> CalculatePath(const Vec3& start, const Vec3& end);
  /// Draws every enabled surface's mesh.
  static void DebugDraw(NavMeshDebugDraw& draw);
};

}  // namespace platform
