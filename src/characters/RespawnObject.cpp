/*
 * Records the object's pose in Awake and restores it in Respawn, which must therefore come later.
 * A linked Player takes precedence, then a Rigidbody, then the bare transform.
 */
#include "characters/RespawnObject.h"

#include "characters/Player.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void RespawnObject::Awake() {
  startPosition = transform().position();
  startRotation = transform().rotation();
  m_Rigidbody = gameObject().GetComponent<platform::Rigidbody>();
}

void RespawnObject::Respawn() {
  if (Player* p = player.Get()) {
    p->Respawn();
    return;
  }
  platform::Rigidbody* body = m_Rigidbody.Get();
  if (!body) {
    transform().SetPositionAndRotation(startPosition, startRotation);
    return;
  }
  // With the flag off, the velocities are not reset here.
  if (clearRigidbodyVelocity) {
    body->SetVelocity(platform::Vec3(0.0f));
    body->SetAngularVelocity(platform::Vec3(0.0f));
  }
  body->Teleport(startPosition, startRotation);
}

}  // namespace game
