/*
 * Turns trigger enter and exit into speed changes on the linked player, computed from its default
 * speed. A collider whose object has no SpeedTrigger changes nothing.
 */
#include "characters/SpeedTriggerReceiver.h"

#include "characters/Player.h"
#include "characters/SpeedTrigger.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
// Always from the character's default, so zones never stack and leaving any zone restores it.
void SetSpeed(Player& p, float multiplier) {
  if (platform::CharacterMovementController* controller = p.movementController.Get())
    if (p.isPlayer || p.isBot) controller->SetSpeed(p.m_DefaultSpeed * multiplier);
}
}  // namespace

void SpeedTriggerReceiver::OnTriggerEnter(platform::Collider& other) {
  auto* zone = other.gameObject().GetComponent<SpeedTrigger>();
  Player* p = m_Player.Get();
  if (!p || !zone) return;
  // With a default of 6, a multiplier of 2 sets 12; entering a second zone of 1.5 then sets 9, not
  // 18.
  SetSpeed(*p, zone->m_SpeedMultiplier);
  if (p->isPlayer && p->movementController) onHumanSpedUp.Invoke();
}

void SpeedTriggerReceiver::OnTriggerExit(platform::Collider& other) {
  auto* zone = other.gameObject().GetComponent<SpeedTrigger>();
  if (Player* p = m_Player.Get(); p && zone) SetSpeed(*p, 1.0f);
}

}  // namespace game
