/*
 * Turns a collision with a body part into a muscle hit. The touched object needs both a Muscle and
 * a receiver, which leads to the hit timer its character shares. Restarting that timer makes later
 * contacts bounce off for a while.
 */
#include "characters/ImpulseCollider.h"

#include "characters/ImpulseColliderReceiver.h"
#include "characters/RagdollImpulseManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/PuppetBehaviour.h"

namespace game {

void ImpulseCollider::OnCollisionEnter(const platform::Collision& collision) {
  platform::GameObject* other = collision.gameObject;
  if (!other || collision.contacts.empty()) return;
  platform::Muscle* muscle = other->GetComponent<platform::Muscle>();
  ImpulseColliderReceiver* receiver = other->GetComponent<ImpulseColliderReceiver>();
  if (!muscle || !receiver) return;
  RagdollImpulseManager* manager = receiver->m_Manager.Get();
  if (!manager || manager->Invulnerable()) return;
  manager->ResetTimer();
  const platform::Vec3 point = collision.contacts.front().point;
  const platform::Vec3 away = other->transform().position() - point;
  const float length = glm::length(away);
  // A contact at the object's own position has no direction; zero avoids dividing by zero and
  // leaves a hit without force.
  m_CollisionDirection = length > 1e-6f ? away / length : platform::Vec3(0.0f);
  muscle->Hit(m_UnPin, m_CollisionDirection * m_Force, point);
}

}  // namespace game
