#include "courses/Location.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void Location::Init() {
  if (m_IsInitialized) return;
  m_RigidbodysPositions.resize(m_Rigidbodys.size());
  m_RigidbodysRotations.resize(m_Rigidbodys.size());
  for (size_t i = 0; i < m_Rigidbodys.size(); ++i) {
    if (!m_Rigidbodys[i]) continue;  // a missing entry is skipped at reset too
    platform::Transform& t = m_Rigidbodys[i]->transform();
    m_RigidbodysPositions[i] = t.position();
    m_RigidbodysRotations[i] = t.rotation();
  }
  m_IsInitialized = true;
}

void Location::ResetLocation() {
  for (size_t i = 0; i < m_Rigidbodys.size() && i < m_RigidbodysPositions.size(); ++i) {
    platform::Rigidbody* body = m_Rigidbodys[i].Get();
    if (!body) continue;
    // Through the body, so a dynamic body is placed too (its transform follows the body).
    body->Teleport(m_RigidbodysPositions[i], m_RigidbodysRotations[i]);
    body->SetVelocity(platform::Vec3(0.0f));
    body->SetAngularVelocity(platform::Vec3(0.0f));
  }
}

}  // namespace game
