/*
 * Moves the agent each frame, either along a freshly computed path or straight across a link. Off
 * a link, it heads for the path's second corner; reaching a corner near a link's entry switches to
 * link mode until the far end is reached. Arrival or a failed path sends it to the next start
 * point.
 */
#include "characters/NavigationTest.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshLink.h"

namespace game {

using platform::Vec3;

void NavigationTest::Update() {
  platform::Transform* a = agent.Get();
  platform::Transform* t = target.Get();
  if (!a || !t) return;
  const float reach = speed * platform::Time::deltaTime();
  auto walk = [&](const Vec3& to) {
    const Vec3 step = to - a->position();
    // Landing exactly on a goal within reach prevents overshoot and keeps normalize away from a
    // zero vector. At speed 6 and a 0.02 s frame, reach is 0.12.
    a->SetPosition(glm::length(step) <= reach ? to : a->position() + glm::normalize(step) * reach);
  };
  // On a link the agent goes through to its far end: the mesh has no ground under it.
  if (m_OnLink) {
    walk(m_LinkEnd);
    if (glm::distance(a->position(), m_LinkEnd) < 1e-3f) m_OnLink = false;
  } else {
    const auto from = platform::NavMesh::SamplePosition(a->position(), 3.0f);
    const auto to = platform::NavMesh::SamplePosition(t->position(), 5.0f);
    const bool arrived = to.hit && glm::distance(a->position(), to.position) < 0.5f;
    if (!from.hit || arrived || !platform::NavMesh::CalculatePath(from.position, to.position, m_Path) ||
        m_Path.corners().size() < 2) {
      // The modulo cycles the list: three starts are used as 0, 1, 2, 0. The marker and drawn path
      // are left as they are this frame.
      if (!starts.empty()) a->SetPosition(starts[m_NextStart++ % starts.size()]);
      return;
    }
    // Corner 0 is where the path begins, so corner 1 is the next goal.
    const Vec3 next = m_Path.corners()[1];
    walk(next);
    if (glm::distance(a->position(), next) < 1e-3f)
      for (platform::NavMeshLink* link : scene().FindObjectsOfType<platform::NavMeshLink>()) {
        const auto d = link->WorldData();
        // With a radius of 0.5, a corner 0.6 from the start still counts. A one-way link is
        // entered only at its start.
        const bool atStart = glm::distance(next, d.start) < d.radius + 0.2f;
        const bool atEnd = d.bidirectional && glm::distance(next, d.end) < d.radius + 0.2f;
        if (!atStart && !atEnd) continue;
        // The path's next corner after this one is where the link lands.
        m_LinkEnd = m_Path.corners().size() > 2 ? m_Path.corners()[2] : (atStart ? d.end : d.start);
        m_OnLink = true;
        break;
      }
  }
  if (platform::GameObject* marker = linkMarker.Get()) {
    marker->SetActive(m_OnLink);
    marker->transform().SetPosition(a->position() + Vec3(0.0f, 2.2f, 0.0f));
  }
  DrawPath();
}

void NavigationTest::DrawPath() {
  const auto& corners = m_Path.corners();
  for (size_t i = 0; i < pathPieces.size(); ++i) {
    platform::GameObject* piece = pathPieces[i].Get();
    if (!piece) continue;
    // Four corners make three legs, so three pieces show and the rest are hidden. Legs beyond the
    // last piece are not drawn.
    const bool used = i + 1 < corners.size();
    piece->SetActive(used);
    if (!used) continue;
    const Vec3 a = corners[i] + Vec3(0.0f, 0.08f, 0.0f), b = corners[i + 1] + Vec3(0.0f, 0.08f, 0.0f);
    const float length = glm::distance(a, b);
    // So short a leg gives LookRotation no usable direction.
    if (length < 1e-3f) continue;
    piece->transform().SetPositionAndRotation((a + b) * 0.5f, platform::LookRotation(b - a, platform::kUp));
    // The piece must be one unit long along z to span its leg.
    piece->transform().SetLocalScale(Vec3(1.0f, 1.0f, length));
  }
}

}  // namespace game
