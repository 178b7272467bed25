/*
 * Filters the collisions of a body down to single, hard hits by a player and passes on the first
 * contact point.
 */
#include "courses/ImpactReporter.h"

#include "characters/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void ImpactReporter::OnCollisionEnter(const platform::Collision& collision) {
  if (!collision.gameObject || collision.contacts.empty()) return;
  if (m_OnlyWhileKinematic) {
    const platform::Rigidbody* body = GetComponent<platform::Rigidbody>();
    if (!body || !body->isKinematic()) return;
  }
  if (!collision.gameObject->transform().root()->gameObject().GetComponent<Player>()) return;
  if (glm::length(collision.relativeVelocity) < m_MinSpeed) return;
  const double now = platform::Time::time();
  // Only a reported hit moves m_LastReport: with 0.3 seconds, after a report at 10.0 a contact at
  // 10.2 is dropped and one at 10.4 passes.
  if (now - m_LastReport < m_MinInterval) return;
  m_LastReport = now;
  onImpact.Invoke(collision.contacts.front().point);
}

}  // namespace game
