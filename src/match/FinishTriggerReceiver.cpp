/*
 * Passes a character's entry into a volume carrying FinishTrigger on to the match director's
 * PlayerFinished; any other collider, or an absent director, is ignored.
 */
#include "match/FinishTriggerReceiver.h"

#include "characters/Player.h"
#include "match/FinishTrigger.h"
#include "match/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void FinishTriggerReceiver::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().GetComponent<FinishTrigger>()) return;
  if (GameManager::Instance) GameManager::Instance->PlayerFinished(m_Player.Get());
}

}  // namespace game
