/*
 * Passes a character's entry into a volume carrying KnockoutTrigger on to the match director's
 * PlayerKnockout; any other collider, or an absent director, is ignored.
 */
#include "match/KnockoutTriggerReceiver.h"

#include "characters/Player.h"
#include "match/GameManager.h"
#include "match/KnockoutTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void KnockoutTriggerReceiver::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().GetComponent<KnockoutTrigger>()) return;
  if (GameManager::Instance) GameManager::Instance->PlayerKnockout(m_Player.Get());
}

}  // namespace game
