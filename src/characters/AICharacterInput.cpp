/*
 * Reads a bot's movement vector as character input, with forced values taking its place when set.
 */
#include "characters/AICharacterInput.h"

#include <algorithm>

#include "characters/Bot.h"
#include "characters/Player.h"

namespace game {

// A missing bot or player counts as balanced.
bool AICharacterInput::IsBalanced() const {
  const Bot* b = bot.Get();
  const Player* p = b ? b->playerComponent.Get() : nullptr;
  return !p || p->currentRagdollState == PuppetState::Puppet;
}

float AICharacterInput::GetHorizontalMovementInput() const {
  if (forceHorizontalInput) return forceHorizontalInputValue;
  if (IsBalanced() && !forceToWalkForward) {
    const Bot* b = bot.Get();
    return b ? b->_newMovement.x : 0.0f;
  }
  return 0.0f;
}

float AICharacterInput::GetVerticalMovementInput() const {
  // Balance is checked before the forced walk, whereas a forced sideways value applies even off
  // balance.
  if (!IsBalanced()) return 0.0f;
  if (forceToWalkForward) return 0.2f;
  const Bot* b = bot.Get();
  // Backward steering is cut to 0; with the default limit, 0.9 becomes 0.7.
  return b ? std::clamp(b->_newMovement.y, 0.0f, clampVerticalMovement) : 0.0f;
}

bool AICharacterInput::IsJumpKeyPressed() {
  const bool pressed = isJumpKeyPressed;
  isJumpKeyPressed = false;
  return pressed;
}

}  // namespace game
