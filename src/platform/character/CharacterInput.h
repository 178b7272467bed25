#pragma once

namespace platform {

/// The three values a CharacterMovementController polls every frame. Game input components
/// derive from Component and from this; the controller finds it with
/// GetComponent<CharacterInput>().
class CharacterInput {
 public:
  /// Implementations are components; the controller never owns them.
  virtual ~CharacterInput();
  /// Sideways input, nominally in [-1, 1] (+ is right).
  virtual float Horizontal() = 0;
  /// Forward input, nominally in [-1, 1] (+ is away from the camera, or world +Z).
  virtual float Vertical() = 0;
  /// True once per jump request; the call consumes it.
  virtual bool ConsumeJump() = 0;
};

}  // namespace platform
