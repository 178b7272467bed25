/*
 * Switches the bodies of one door between pushable and frozen. Init must run before Reset, which
 * passes over bodies without a captured pose. Freezing holds a body wherever it is at that moment,
 * so Reset has to come first if the door should be frozen at its captured pose.
 */
#include "courses/Door.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void Door::Init() { m_RigidbodysPoses.Capture(m_Rigidbodys); }

void Door::Reset(int collisionLayer) {
  for (size_t i = 0; i < m_Rigidbodys.size(); ++i) {
    platform::Rigidbody* body = m_RigidbodysPoses.Restore(m_Rigidbodys, i);
    if (!body) continue;
    body->gameObject().SetLayer(collisionLayer);
    // Undoes SetAsHardDoor; without it a door frozen once would stay frozen.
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
