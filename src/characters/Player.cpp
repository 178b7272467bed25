/*
 * Each Update reads the ragdoll's state and derives from it whether forward input is forced and
 * whether the frozen model parts are posed again. The start and stop calls write the same input
 * flag at once, and the next Update recomputes it. Balance changes swap the ragdoll's collision
 * layers, and trigger reports leave as events carrying this player. A reference that does not
 * resolve makes its step a no-op.
 */
#include "characters/Player.h"

#include "characters/CharacterMobileJoystickInput.h"
#include "platform/core/GameObject.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/PuppetBehaviour.h"

namespace game {

void Player::Update() {
  CharacterMobileJoystickInput* input = characterMobileJoystickInput.Get();
  if (platform::PuppetBehaviour* puppet = ragdollBehaviour.Get()) {
    currentRagdollState = puppet->state();
    const bool balanced = currentRagdollState == PuppetState::Puppet;
    if (freezeModelRotation && balanced) HoldFreezeTargets();
    // A fallen runner loses the forced input while endlessRunning stays set, so running resumes by
    // itself once the state is Puppet again.
    if (input) input->forceInputY = balanced && endlessRunning;
  } else {
    if (freezeModelRotation) HoldFreezeTargets();
    if (input) input->forceInputY = endlessRunning;
  }
}

void Player::HoldFreezeTargets() {
  const platform::Quat q = platform::Euler(freezeModelEulerAngles);
  for (auto& t : freezeRotationTargets)
    if (platform::Transform* target = t.Get()) target->SetLocalRotation(q);
}

bool Player::IsLeaving() const { return aboutToDestroy || gameObject().IsDestroying(); }

void Player::StartEndlessRunning() {
  endlessRunning = true;
  if (auto* input = characterMobileJoystickInput.Get()) input->forceInputY = true;
}

void Player::StopEndlessRunning() {
  endlessRunning = false;
  if (auto* input = characterMobileJoystickInput.Get()) input->forceInputY = false;
}

void Player::OnLoseBalance() {
  if (platform::PuppetBehaviour* puppet = ragdollBehaviour.Get())
    puppet->SetCollisionLayers(loseBalanceCollisionLayers);
}

void Player::OnRegainBalance() {
  if (platform::PuppetBehaviour* puppet = ragdollBehaviour.Get())
    puppet->SetCollisionLayers(regainBalanceCollisionLayers);
}

void Player::OnFinishTriggerEnter() { onFinishTriggerEntered.Invoke(*this); }

void Player::OnKnockoutTriggerEnter() { onKnockoutTriggerEntered.Invoke(*this); }

void Player::OnJoystickPointerDown() { StartEndlessRunning(); }

void Player::OnJoystickPointerClick() {
  if (auto* input = characterMobileJoystickInput.Get()) input->isJumpKeyPressed = true;
}

void Player::PodiumImpulse(const platform::Vec3& direction, float unPin, float force) {
  platform::GameObject* target = m_PodiumRagdollImpulseTarget.Get();
  if (!target) return;
  platform::Muscle* muscle = target->GetComponent<platform::Muscle>();
  if (!muscle) return;
  // The direction is not normalised here, so its length scales the push: a direction of length 2
  // with force 50 passes a vector of length 100.
  muscle->Hit(unPin, direction * force, target->transform().position());
}

}  // namespace game
