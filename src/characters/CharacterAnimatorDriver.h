#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
class CharacterMovementController;
}  // namespace platform

namespace game {

/// Feeds a character's animator from its movement: running or standing, grounded or in the air.
class CharacterAnimatorDriver : public platform::Component {
 public:
  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::CharacterMovementController> controller;
  /// Planar speed above which the run cycle plays.
  float runThreshold = 0.6f;

  void Update() override;
};

}  // namespace game
