/*
 * Changes a character's speed as it enters and leaves SpeedTrigger volumes. Both events go through
 * SetSpeed: entering passes the zone's multiplier with sound, leaving passes 1 without. Other
 * triggers are ignored.
 */
#include "characters/SpeedTriggerReceiver.h"

#include "characters/Player.h"
#include "characters/SpeedTrigger.h"
#include "feedback/SoundManager.h"
#include "match/GameManager.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
// Always from the director's defaults, so zones never stack and leaving any zone restores it.
void SetSpeed(Player& p, float multiplier, bool sound) {
  GameManager* gm = GameManager::Instance;
  platform::CharacterMovementController* controller = p.movementController.Get();
  // The defaults live in the GameManager, so without one the speed stays as it is.
  if (!gm || !controller) return;
  if (p.isPlayer) {
    controller->SetSpeed(gm->m_DefaultPlayerSpeed * multiplier);
    if (sound)
      if (SoundManager* s = SoundManager::s_Instance) s->PlaySpeedTriggerSound();
  }
  // Bots without a ragdoll rig have their own default. With a default of 5 and a multiplier of 2,
  // the speed becomes 10. No sound is played for bots.
  if (p.isBot)
    controller->SetSpeed((p.ragdollRig ? gm->m_DefaultBotSpeed : gm->m_DefaultNoRagdollBotSpeed) * multiplier);
}
}  // namespace

void SpeedTriggerReceiver::OnTriggerEnter(platform::Collider& other) {
  auto* zone = other.gameObject().GetComponent<SpeedTrigger>();
  if (Player* p = m_Player.Get(); p && zone) SetSpeed(*p, zone->m_SpeedMultiplier, true);
}

void SpeedTriggerReceiver::OnTriggerExit(platform::Collider& other) {
  auto* zone = other.gameObject().GetComponent<SpeedTrigger>();
  if (Player* p = m_Player.Get(); p && zone) SetSpeed(*p, 1.0f, false);
}

}  // namespace game
