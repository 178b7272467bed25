/*
 * Adapts a bot to the platform's CharacterInput interface, whose overrides forward to the getters
 * here.
 */
#pragma once
#include "platform/character/CharacterInput.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class Bot;

/// A bot's input: its brain's movement vector, with the overrides triggers and removal set.
class AICharacterInput : public platform::Component, public platform::CharacterInput {
 public:
  platform::Ref<Bot> bot;
  // Reading it through IsJumpKeyPressed clears it, so requests made between two reads give one
  // jump.
  bool isJumpKeyPressed = false;
  bool forceToWalkForward = false;
  bool forceHorizontalInput = false;
  float forceHorizontalInputValue = 0.0f;
  // Upper limit of the forward input; it must not be negative, because std::clamp needs its bounds
  // in order.
  float clampVerticalMovement = 0.7f;

  float GetHorizontalMovementInput() const;
  float GetVerticalMovementInput() const;
  bool IsJumpKeyPressed();

  float Horizontal() override { return GetHorizontalMovementInput(); }
  float Vertical() override { return GetVerticalMovementInput(); }
  bool ConsumeJump() override { return IsJumpKeyPressed(); }

 private:
  bool IsBalanced() const;
};

}  // namespace game
