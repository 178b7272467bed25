#pragma once
// The working state of one puppet, shared by PuppetBehaviour and PuppetSystem.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/internal/RagdollPose.h"
#include "platform/ragdoll/internal/RagdollRig.h"

namespace platform {

class Component;
class GameObject;
class Muscle;
class PuppetBehaviour;
class PuppetSystem;
class Rigidbody;
class Transform;

struct PuppetImpl {
  explicit PuppetImpl(PuppetBehaviour& owner) : owner(owner) {}

  // Set-up.
  void Build();
  void Connect();     // joins the physics and the puppet system (OnEnable)
  void Disconnect();  // OnDisable
  void DestroyRig();
  void SetRigActive(bool active);
  bool Alive() const;  // every part still exists

  // Per fixed step, in this order.
  void BeforeStep(float dt);  // FixedUpdate: targets; kinematic parts follow them
  void Drive(float dt);       // pre-step: pins and muscles
  void BeginContacts();
  /// `depth`: the contact's deepest overlap (m); `otherPart`: `other` is another puppet's part.
  void OnContact(int part, const btCollisionObject* other, float impulse, float depth, bool otherPart);
  void AfterStep(float dt);  // post-step: unpinning, balance, get-up, mode changes
  void MapToSkeleton();      // before rendering

  // Balance and modes.
  void Unpin(int part, float amount);
  void Hit(int part, float unpin, const Vec3& force, const Vec3& position);
  void LoseBalance();
  void StartGetUp();
  void FinishGetUp(bool snap);
  void SetPartsKinematic(bool kinematic);
  void GroupParts();
  /// Balanced, untouched and on its pose long enough to go back to kinematic parts.
  bool Settled() const;
  struct PendingImpulse;
  void ApplyHitImpulse(const PendingImpulse& hit);
  static bool IsNeighbour(int a, int b);
  /// After a violent step, puts any child part back on its joint (speed caps keep this rare).
  void CloseJointGaps();
  bool Mapped() const;
  /// Going kinematic: the ragdoll's pose as offsets from the animated one, then faded out of
  /// the skeleton over the blend time, so the hand-back does not jump.
  void KeepHandBackPose();
  void BlendHandBack();

  // Helpers.
  const HumanoidPose& AnimatedPose() const;
  void RootPose(Vec3& position, Quat& rotation) const;
  void ComputeTargets(float dt);
  float Offset(int part) const;
  Muscle* MuscleOf(int part) const { return muscles[static_cast<size_t>(part)].Get(); }
  void DriveController(bool on);
  void MoveRoot(const Vec3& position, const Quat& rotation);
  Rigidbody* ControllerBody() const;
  void IgnoreCarrier();

  PuppetBehaviour& owner;
  Ref<Transform> target;
  Ref<Component> poseSource;
  Ref<Component> controller;
  Ref<Rigidbody> ignoredCarrier;
  Ref<GameObject> rigRoot;
  std::array<Ref<Rigidbody>, kRagdollPartCount> bodies{};
  std::array<Ref<Muscle>, kRagdollPartCount> muscles{};
  std::array<btRigidBody*, kRagdollPartCount> bt{};
  std::array<Ref<Transform>, kHumanoidBoneCount> bones{};
  RagdollRig rig;
  PuppetSystem* system = nullptr;
  bool built = false;
  bool joined = false;
  bool rigWasHidden = false;
  bool partsKinematic = false;

  RagdollTargets targets;
  std::array<Vec3, kRagdollPartCount> lastTargetPosition{};
  Quat lastPelvisTarget = IdentityQuat();
  bool haveLastTarget = false;

  // Contacts of the last step.
  std::array<float, kRagdollPartCount> pendingUnpin{};
  std::array<bool, kRagdollPartCount> touching{};
  bool countedContact = false;

  double clock = 0.0;  // fixed-step time
  double lastCountedContact = -1e9;
  double kinematicSince = -1e9;  // when the parts last went kinematic
  float returnBackoff = 1.0f;    // scales the return delay after quick re-wakes
  std::array<Quat, kRagdollPartCount> handBackTurn{};
  Vec3 handBackShift{0.0f};
  float stateTime = 0.0f;
  int getUpTries = 0;
  bool fromBelly = false;
  bool regained = false;  // Puppet again after a get-up (not since the start)
  bool wakeRequested = false;

  struct PendingImpulse {
    int part;
    Vec3 impulse;
    Vec3 position;
  };
  std::vector<PendingImpulse> impulses;
};

}  // namespace platform
