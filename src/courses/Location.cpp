#include "courses/Location.h"

#include "courses/Doors.h"
#include "courses/FallingHexagon.h"
#include "courses/HexagonPaths.h"
#include "courses/Location003.h"
#include "courses/NavRebuilds.h"
#include "courses/RigidbodysVolley.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void Location::Init() {
  if (m_IsInitialized) return;
  m_RigidbodysPoses.Capture(m_Rigidbodys);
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
  for (size_t i = 0; i < m_Rigidbodys.size(); ++i) m_RigidbodysPoses.Restore(m_Rigidbodys, i);
  for (auto& h : m_FallingHexagons)
    if (FallingHexagon* tile = h.Get()) tile->ResetPosition();
  if (!m_HexagonPaths.empty()) {
    for (auto& p : m_HexagonPaths) {
      HexagonPaths* paths = p.Get();
      if (!paths) continue;
      const bool down = paths->m_IsDownLevel;
      paths->ResetPaths();
      if (!down) paths->GeneratePaths();
    }
    if (HexagonPaths* first = m_HexagonPaths.front().Get())
      NavRebuilds::RebuildOverFrames(first->m_NavmeshSurface.Get());
  }
  if (Location003* platforms = m_Location003.Get()) platforms->RandomizePlatforms();
}

}  // namespace game
