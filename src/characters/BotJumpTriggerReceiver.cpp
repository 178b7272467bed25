/*
 * Tells the bot when it enters and leaves a jump zone, ignoring colliders without a JumpTrigger.
 */
#include "characters/BotJumpTriggerReceiver.h"

#include "characters/Bot.h"
#include "characters/JumpTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void BotJumpTriggerReceiver::OnTriggerEnter(platform::Collider& other) {
  _jumpTrigger = other.gameObject().GetComponent<JumpTrigger>();
  if (!_jumpTrigger) return;
  trigger = &other;
  if (Bot* b = bot.Get()) b->OnJumpTriggerEnter();
  _jumpTrigger = nullptr;
}

void BotJumpTriggerReceiver::OnTriggerExit(platform::Collider& other) {
  // Only the zone entered last counts: leaving an earlier one that overlaps it must not stop the
  // jumping.
  if (!trigger || trigger.Get() != &other) return;
  if (Bot* b = bot.Get()) b->OnJumpTriggerExit();
  trigger = nullptr;
}

}  // namespace game
