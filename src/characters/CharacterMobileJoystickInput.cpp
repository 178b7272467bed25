/*
 * Supplies the human player's movement from the joystick and hands out pending jumps.
 */
#include "characters/CharacterMobileJoystickInput.h"

#include "characters/Joystick.h"

namespace game {

float CharacterMobileJoystickInput::GetHorizontalMovementInput() const {
  const Joystick* stick = joystick.Get();
  return stick ? stick->value.x : 0.0f;
}

float CharacterMobileJoystickInput::GetVerticalMovementInput() const {
  // The forced value wins even when there is no joystick; sideways steering stays with the stick.
  if (forceInputY) return forceInput.y;
  const Joystick* stick = joystick.Get();
  return stick ? stick->value.y : 0.0f;
}

bool CharacterMobileJoystickInput::IsJumpKeyPressed() {
  const bool pressed = isJumpKeyPressed;
  isJumpKeyPressed = false;
  return pressed;
}

}  // namespace game
