#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"

namespace platform {

class Engine;
class NavMeshDebugDraw;
class NavMeshSurface;

/// The enabled navigation surfaces of an engine (`engine.Service<NavMeshService>()`), and the
/// queries over all of them. A query uses the surface holding the nearest point.
class NavMeshService : public Subsystem {
 public:
  /// A service of the engine, made on first use.
  explicit NavMeshService(Engine&) {}

  /// Nearest point on any surface within maxDistance; no hit (infinite position) otherwise.
  NavMeshHit SamplePosition(const Vec3& position, float maxDistance) const;
  /// Path on the surface nearest to `start` (see NavMeshData::CalculatePath).
  bool CalculatePath(const Vec3& start, const Vec3& end, NavMeshPath& path) const;
  /// Completes the builds the enabled surfaces spread over frames (a race about to start).
  void FinishSpreadBuilds();
  /// Every surface's mesh.
  void DebugDraw(NavMeshDebugDraw& draw) const;

  /// The enabled surfaces in the order they were enabled (pointers valid within the call).
  const std::vector<NavMeshSurface*>& surfaces() const { return m_Surfaces; }

  /// Surfaces add themselves while enabled; callers never need these.
  void Register(NavMeshSurface* surface);
  void Unregister(NavMeshSurface* surface);

 private:
  std::vector<NavMeshSurface*> m_Surfaces;
};

}  // namespace platform
