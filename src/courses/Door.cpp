#include "courses/Door.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void Door::Init() {
  m_RigidbodysPositions.assign(m_Rigidbodys.size(), platform::Vec3(0.0f));
  m_RigidbodysRotations.assign(m_Rigidbodys.size(), platform::IdentityQuat());
  for (size_t i = 0; i < m_Rigidbodys.size(); ++i) {
    if (platform::Rigidbody* body = m_Rigidbodys[i].Get()) {
      m_RigidbodysPositions[i] = body->transform().position();
      m_RigidbodysRotations[i] = body->transform().rotation();
    }
  }
}

void Door::Reset(int collisionLayer) {
  for (size_t i = 0; i < m_Rigidbodys.size() && i < m_RigidbodysPositions.size(); ++i) {
    platform::Rigidbody* body = m_Rigidbodys[i].Get();
    if (!body) continue;
    body->Teleport(m_RigidbodysPositions[i], m_RigidbodysRotations[i]);
    body->SetVelocity(platform::Vec3(0.0f));
    body->SetAngularVelocity(platform::Vec3(0.0f));
    body->gameObject().SetLayer(collisionLayer);
    body->SetIsKinematic(false);
  }
}

void Door::SetAsHardDoor(int collisionLayer) {
  for (auto& ref : m_Rigidbodys) {
    platform::Rigidbody* body = ref.Get();
    if (!body) continue;
    body->SetIsKinematic(true);
    body->gameObject().SetLayer(collisionLayer);
  }
}

}  // namespace game
