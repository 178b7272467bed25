/*
 * Passes the movement controller's grounded state and planar speed to the animator as two flags on
 * each update, once both components are present.
 */
#include "characters/CharacterAnimatorDriver.h"

#include "platform/animation/Animator.h"
#include "platform/character/CharacterMovementController.h"

namespace game {

void CharacterAnimatorDriver::Update() {
  platform::Animator* a = animator.Get();
  platform::CharacterMovementController* c = controller.Get();
  if (!a || !c) return;
  a->SetBool("IsGrounded", c->IsGrounded());
  a->SetBool("IsRunning", glm::length(c->planarVelocity()) > runThreshold);
}

}  // namespace game
