/*
 * Times a mesh build on a monotonic clock, which system clock changes cannot skew, and updates the
 * shared statistics; a null surface is not counted.
 */
#include "courses/NavRebuilds.h"

#include <algorithm>
#include <chrono>

#include "platform/navigation/NavMeshSurface.h"

namespace game {

void NavRebuilds::Rebuild(platform::NavMeshSurface* surface) {
  if (!surface) return;
  const auto start = std::chrono::steady_clock::now();
  surface->BuildNavMesh();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++s_Count;
  s_SlowestMs = std::max(s_SlowestMs, ms);
}

}  // namespace game
