/*
 * Wraps navigation builds so that each request is counted and the longest call is remembered.
 * Rebuild builds within the call, while RebuildOverFrames spreads the work over later frames.
 * FinishPending completes what is still spread.
 */
#include "courses/NavRebuilds.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshService.h"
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

void NavRebuilds::RebuildOverFrames(platform::NavMeshSurface* surface) {
  if (!surface) return;
  const auto start = std::chrono::steady_clock::now();
  surface->RebuildChangedOverFrames();
  // Measures this call alone; work left to later frames is not in s_SlowestMs.
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++s_Count;
  s_SlowestMs = std::max(s_SlowestMs, ms);
}

void NavRebuilds::FinishPending() {
  platform::Engine* engine = platform::Engine::Current();
  // Without a current engine or a navigation service this does nothing.
  if (auto* service = engine ? engine->TryService<platform::NavMeshService>() : nullptr) service->FinishSpreadBuilds();
}

}  // namespace game
