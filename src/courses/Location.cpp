/*
 * Prepares a course once, re-arms it for each stage and answers whether a position is still on it.
 * Init captures body poses and measures the box before volleys and doors are set up. ResetLocation
 * goes through the obstacles group by group and requests each navigation rebuild only after the
 * draws it depends on. References that have gone are skipped.
 */
#include "courses/Location.h"

#include "characters/RespawnPoint.h"
#include "courses/Doors.h"
#include "courses/FallingHexagon.h"
#include "courses/HexagonPaths.h"
#include "courses/Location003.h"
#include "courses/NavRebuilds.h"
#include "courses/RigidbodysVolley.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

namespace {
// Beyond the highest sweep or bounce and the longest fall before the knockout volume.
constexpr float kBoundsMargin = 20.0f;
}  // namespace

void Location::Init() {
  if (m_IsInitialized) return;
  m_RigidbodysPoses.Capture(m_Rigidbodys);
  MeasureBounds();
  for (auto& v : m_RigidbodysVolleys)
    if (RigidbodysVolley* volley = v.Get()) volley->Init();
  for (auto& d : m_Doors)
    if (Doors* doors = d.Get()) doors->Init();
  // A hidden course's surface builds when the course first shows; only the one raced first
  // needs its doors in the mesh now.
  platform::GameObject* root = m_RootGameObject.Get();
  if (!m_Doors.empty() && root && root->activeInHierarchy()) NavRebuilds::Rebuild(m_NavmeshSurface.Get());
  m_IsInitialized = true;
}

void Location::ResetLocation() {
  for (auto& v : m_RigidbodysVolleys)
    if (RigidbodysVolley* volley = v.Get()) volley->Reset();
  for (auto& d : m_Doors)
    if (Doors* doors = d.Get()) doors->ResetDoors();
  // Between stages: the rebuilds spread over the frames before the race (NavRebuilds::FinishPending).
  if (!m_Doors.empty()) NavRebuilds::RebuildOverFrames(m_NavmeshSurface.Get());
  // Pose i belongs to body i, so the list must keep the order it had in Init.
  for (size_t i = 0; i < m_Rigidbodys.size(); ++i) m_RigidbodysPoses.Restore(m_Rigidbodys, i);
  // Comes before the paths: ResetPosition turns hidden-path tiles white, which would wipe the
  // green that ResetPaths gives start and end tiles.
  for (auto& h : m_FallingHexagons)
    if (FallingHexagon* tile = h.Get()) tile->ResetPosition();
  if (!m_HexagonPaths.empty()) {
    for (auto& p : m_HexagonPaths) {
      HexagonPaths* paths = p.Get();
      if (!paths) continue;
      const bool down = paths->m_IsDownLevel;
      paths->ResetPaths();
      // The lower floor starts without linked paths; they grow when a player first touches it
      // (FallingHexagon::Collide).
      if (!down) paths->GeneratePaths();
    }
    // Requested once, after the loop has given the floors their paths, and on the first entry's
    // surface.
    if (HexagonPaths* first = m_HexagonPaths.front().Get())
      NavRebuilds::RebuildOverFrames(first->m_NavmeshSurface.Get());
  }
  if (Location003* platforms = m_Location003.Get()) platforms->RandomizePlatforms();
}

void Location::MeasureBounds() {
  m_HasBounds = false;
  auto add = [&](const platform::Vec3& lo, const platform::Vec3& hi) {
    // The first item replaces whatever the box held; later ones widen it. A collider spanning x
    // from -5 to 5 and a spawn point at x = 8 give -5 to 8, and the margin makes that -25 to 28.
    m_Bounds.min = m_HasBounds ? glm::min(m_Bounds.min, lo) : lo;
    m_Bounds.max = m_HasBounds ? glm::max(m_Bounds.max, hi) : hi;
    m_HasBounds = true;
  };
  if (platform::GameObject* root = m_RootGameObject.Get())
    for (const platform::Collider* c : root->GetComponentsInChildren<platform::Collider>(true)) {
      const platform::Aabb b = c->WorldBounds();
      add(b.min, b.max);
    }
  for (const auto& t : m_SpawnPoints)
    if (const platform::Transform* s = t.Get()) add(s->position(), s->position());
  for (const auto& r : m_ReSpawnPoints)
    if (const RespawnPoint* p = r.Get()) add(p->transform().position(), p->transform().position());
  m_Bounds.min -= platform::Vec3(kBoundsMargin);
  m_Bounds.max += platform::Vec3(kBoundsMargin);
}

bool Location::IsInBounds(const platform::Vec3& position) const {
  // Without any measured item the box means nothing, so it is not consulted.
  if (!m_HasBounds) return true;
  // A NaN position is nowhere on the course either.
  return position.x >= m_Bounds.min.x && position.y >= m_Bounds.min.y && position.z >= m_Bounds.min.z &&
         position.x <= m_Bounds.max.x && position.y <= m_Bounds.max.y && position.z <= m_Bounds.max.z;
}

}  // namespace game
