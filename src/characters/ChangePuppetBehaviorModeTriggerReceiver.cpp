/*
 * Applies a zone's enter or exit mode to the player's ragdoll when the character crosses its
 * boundary.
 */
#include "characters/ChangePuppetBehaviorModeTriggerReceiver.h"

#include "characters/ChangePuppetBehaviorModeTrigger.h"
#include "characters/Player.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
// Does nothing without a zone component, player or puppet. The exit mode is the zone's own
// setting, not the mode held before entry.
void Apply(Player* player, platform::Collider& other, bool entering) {
  auto* zone = other.gameObject().GetComponent<ChangePuppetBehaviorModeTrigger>();
  if (!zone || !player) return;
  if (platform::PuppetBehaviour* puppet = player->ragdollBehaviour.Get())
    puppet->SetNormalMode(entering ? zone->m_EnterMode : zone->m_ExitMode);
}
}  // namespace

void ChangePuppetBehaviorModeTriggerReceiver::OnTriggerEnter(platform::Collider& other) {
  Apply(m_Player.Get(), other, true);
}

void ChangePuppetBehaviorModeTriggerReceiver::OnTriggerExit(platform::Collider& other) {
  Apply(m_Player.Get(), other, false);
}

}  // namespace game
