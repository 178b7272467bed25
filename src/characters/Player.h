#pragma once
#include <cstdint>
#include <vector>

#include "characters/PlayerInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ragdoll/PuppetBehaviour.h"

namespace platform {
class CharacterMovementController;
class Transform;
class GameObject;
}  // namespace platform

namespace game {

class Bot;
class CharacterMobileJoystickInput;

using PuppetState = platform::PuppetState;

/// Makes a scene object a competitor: the same component for the human and every bot.
class Player : public platform::Component {
 public:
  bool isPlayer = false;
  bool isBot = false;
  platform::Ref<Bot> bot;
  PlayerInfo m_CurrentPlayerInfo;
  platform::Ref<platform::CharacterMovementController> movementController;
  platform::Ref<CharacterMobileJoystickInput> characterMobileJoystickInput;
  platform::Ref<platform::Transform> m_CameraTarget;
  bool freezeModelRotation = false;
  platform::Vec3 freezeModelEulerAngles{0.0f};
  std::vector<platform::Ref<platform::Transform>> freezeRotationTargets;
  /// The root object of the active-ragdoll rig; absent on characters without one.
  platform::Ref<platform::GameObject> ragdollRig;
  platform::Ref<platform::PuppetBehaviour> ragdollBehaviour;
  PuppetState currentRagdollState = PuppetState::Puppet;
  uint32_t loseBalanceCollisionLayers = 0;
  uint32_t regainBalanceCollisionLayers = 0;
  platform::Ref<platform::GameObject> m_PodiumRagdollImpulseTarget;
  platform::Ref<platform::Transform> skinRoot;
  bool aboutToDestroy = false;
  bool m_IsTouchedBelowLevelHexagon = false;
  /// The speed it was put on the course with; speed zones scale this, so they never stack.
  float m_DefaultSpeed = 0.0f;
  /// Raised by OnFinishTriggerEnter and OnKnockoutTriggerEnter: the match director records them.
  platform::Event<Player&> onFinishTriggerEntered;
  platform::Event<Player&> onKnockoutTriggerEntered;

  void Update() override;

  void StartEndlessRunning();
  void StopEndlessRunning();
  void OnLoseBalance();
  void OnRegainBalance();
  void OnGetUp() {}
  void Respawn() {}
  void OnFinishTriggerEnter();
  void OnKnockoutTriggerEnter();
  void OnJoystickPointerDown();
  void OnJoystickPointerClick();
  /// Pushes the ragdoll through the muscle of the podium impulse target.
  void PodiumImpulse(const platform::Vec3& direction, float unPin, float force);

  bool IsEndlessRunning() const { return endlessRunning; }
  /// True once the character's removal is under way (led off after a finish, or replaced
  /// after a knockout): reports from its other colliders no longer count.
  bool IsLeaving() const;

 private:
  void HoldFreezeTargets();
  bool endlessRunning = false;
};

}  // namespace game
