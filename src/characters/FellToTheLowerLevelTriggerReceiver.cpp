/*
 * Reroutes a bot that drops onto a lower level. A flag on the Bot lets only the first marked
 * trigger count.
 */
#include "characters/FellToTheLowerLevelTriggerReceiver.h"

#include "characters/Bot.h"
#include "characters/BotControlPoint.h"
#include "characters/FellToTheLowerLevelTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace game {

void FellToTheLowerLevelTriggerReceiver::OnTriggerEnter(platform::Collider& other) {
  Bot* b = m_Bot.Get();
  if (!b || b->m_IsFallenToTheLowerLevel) return;
  // An unmarked trigger also overwrites this field, so null here is an ordinary case.
  m_TriggerComponent = other.gameObject().GetComponent<FellToTheLowerLevelTrigger>();
  FellToTheLowerLevelTrigger* marker = m_TriggerComponent.Get();
  if (!marker) return;
  b->m_IsFallenToTheLowerLevel = true;
  // The new goal is set before the path is updated.
  b->currentControlPoint = marker->GetRandomControlPoint();
  b->UpdatePath();
}

}  // namespace game
