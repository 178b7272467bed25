/*
 * Static entry points that look up the current engine's NavMeshService on each call and forward
 * the query to it. When the engine or the service is absent, they return an empty result or do
 * nothing.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshService.h"

namespace platform {

NavMeshHit NavMesh::SamplePosition(const Vec3& position, float maxDistance) {
  Engine* engine = Engine::Current();
  const NavMeshService* service = engine ? engine->TryService<NavMeshService>() : nullptr;
  return service ? service->SamplePosition(position, maxDistance) : NavMeshHit{};
}

bool NavMesh::CalculatePath(const Vec3& start, const Vec3& end, NavMeshPath& path) {
  Engine* engine = Engine::Current();
  const NavMeshService* service = engine ? engine->TryService<NavMeshService>() : nullptr;
  if (!service) {
    // The caller may reuse the path, so corners from an earlier query must not survive a failure.
    path.ClearCorners();
    return false;
  }
  return service->CalculatePath(start, end, path);
}

std::vector<Vec3> NavMesh::CalculatePath(const Vec3& start, const Vec3& end) {
  NavMeshPath path;
  // The result can be ignored, as a failed query leaves no corners.
  CalculatePath(start, end, path);
  return path.corners();
}

void NavMesh::DebugDraw(NavMeshDebugDraw& draw) {
  Engine* engine = Engine::Current();
  if (const NavMeshService* service = engine ? engine->TryService<NavMeshService>() : nullptr) service->DebugDraw(draw);
}

}  // namespace platform
