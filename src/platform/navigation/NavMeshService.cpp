/*
 * Keeps the list of surfaces that have registered and answers queries by walking it. A
 * nearest-point query compares the hits of all of them, while a path is asked of one surface,
 * picked by its start, so it never crosses between meshes.
 */
#include "platform/navigation/NavMeshService.h"

#include <algorithm>

#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshSurface.h"

namespace platform {

void NavMeshService::Register(NavMeshSurface* surface) {
  if (std::find(m_Surfaces.begin(), m_Surfaces.end(), surface) == m_Surfaces.end()) m_Surfaces.push_back(surface);
}

void NavMeshService::Unregister(NavMeshSurface* surface) {
  m_Surfaces.erase(std::remove(m_Surfaces.begin(), m_Surfaces.end(), surface), m_Surfaces.end());
}

void NavMeshService::FinishSpreadBuilds() {
  // Walks a copy, so the loop stays valid if the list changes meanwhile.
  const std::vector<NavMeshSurface*> surfaces = m_Surfaces;
  for (NavMeshSurface* s : surfaces) s->FinishSpreadBuild();
}

NavMeshHit NavMeshService::SamplePosition(const Vec3& position, float maxDistance) const {
  NavMeshHit best;
  for (const NavMeshSurface* s : m_Surfaces) {
    // A nearer hit narrows the search on the remaining surfaces.
    const NavMeshHit hit = s->navMeshData().SamplePosition(position, best.hit ? best.distance : maxDistance);
    if (hit.hit && (!best.hit || hit.distance < best.distance)) best = hit;
  }
  return best;
}

bool NavMeshService::CalculatePath(const Vec3& start, const Vec3& end, NavMeshPath& path) const {
  const NavMeshData* chosen = nullptr;
  // A lone surface skips the reach test below; its own path query decides.
  if (m_Surfaces.size() == 1) {
    chosen = &m_Surfaces.front()->navMeshData();
  } else {
    float bestDistance = 0.0f;
    for (const NavMeshSurface* s : m_Surfaces) {
      const NavMeshData& data = s->navMeshData();
      const float reach = data.settings().agentHeight * 2.0f;
      // With agentHeight 2 the reach is 4; after a hit at 1.5 the next such surface is searched
      // within 1.5 only.
      const NavMeshHit hit = data.SamplePosition(start, chosen ? std::min(bestDistance, reach) : reach);
      if (hit.hit && (!chosen || hit.distance < bestDistance)) {
        chosen = &data;
        bestDistance = hit.distance;
      }
    }
  }
  if (!chosen) {
    // A reused path would otherwise keep its old corners.
    path.ClearCorners();
    return false;
  }
  return chosen->CalculatePath(start, end, path);
}

void NavMeshService::DebugDraw(NavMeshDebugDraw& draw) const {
  for (const NavMeshSurface* s : m_Surfaces) s->navMeshData().DebugDraw(draw);
}

}  // namespace platform
