#pragma once
#include "platform/character/CharacterInput.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace game {

class Joystick;

/// The human's input: steering from the joystick, the forced forward run, tap jumps.
class CharacterMobileJoystickInput : public platform::Component, public platform::CharacterInput {
 public:
  platform::Ref<Joystick> joystick;
  bool forceInputY = false;
  platform::Vec2 forceInput{0.0f, 1.0f};
  bool isJumpKeyPressed = false;

  float GetHorizontalMovementInput() const;
  float GetVerticalMovementInput() const;
  /// A pending jump request, returned once.
  bool IsJumpKeyPressed();

  float Horizontal() override { return GetHorizontalMovementInput(); }
  float Vertical() override { return GetVerticalMovementInput(); }
  bool ConsumeJump() override { return IsJumpKeyPressed(); }
};

}  // namespace game
