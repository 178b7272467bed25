#pragma once
// Bullet side of a puppet: the joints (a limit and a muscle per joint), the pins and the
// speed caps over 11 bodies owned by the physics module.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <functional>
#include <memory>

#include "platform/core/Math.h"
#include "platform/ragdoll/PuppetSettings.h"
#include "platform/ragdoll/RagdollPart.h"

namespace platform {

/// Where every part should be this step (world space), with the velocity of that target.
struct RagdollTargets {
  std::array<Vec3, kRagdollPartCount> position{};
  std::array<Quat, kRagdollPartCount> rotation{};
  std::array<Vec3, kRagdollPartCount> velocity{};
  Vec3 pelvisAngularVelocity{0.0f};
};

class RagdollRig {
 public:
  /// Hands a new constraint to its owner (the physics world).
  using ConstraintSink = std::function<void(std::unique_ptr<btTypedConstraint>)>;

  /// Joins the bodies, which stand in the bind pose given by `bind` (part frames, world).
  void Build(const std::array<btRigidBody*, kRagdollPartCount>& bodies,
             const std::array<btTransform, kRagdollPartCount>& bind, const ConstraintSink& sink);

  /// One step of pins and muscles towards the targets. Weights are 0–1 per part.
  void Drive(const RagdollTargets& targets, const std::array<float, kRagdollPartCount>& pinWeights,
             const std::array<float, kRagdollPartCount>& muscleWeights, const PuppetSettings& drive, float dt);

  /// Muscles off (kinematic parts) or back on.
  void SetJointsEnabled(bool enabled);
  /// With limits off, each cone muscle also holds its joint together and the limit
  /// constraint sleeps: a balanced puppet's strong muscles keep well inside the limits
  /// anyway, and it costs a constraint less per joint. Hits and falls need the limits.
  void SetLimitsEngaged(bool engaged);
  void CapSpeeds(float maxSpeed, float maxAngularSpeed);
  /// Largest distance between the two ends of a joint, metres.
  float MaxJointGap() const;
  /// From the child's end of the joint above `part` to the parent's end (zero when joined).
  btVector3 JointGap(int part) const;

  btRigidBody* body(int part) const { return m_Bodies[static_cast<size_t>(part)]; }

 private:
  struct Joint {
    int part = -1;
    int parent = -1;
    btTransform frameA, frameB;  // in the parent's and the child's frame
    btTypedConstraint* limit = nullptr;
    btConeTwistConstraint* muscle = nullptr;  // cones only; a hinge drives itself
    float maxTorque = 0.0f;
  };

  std::array<btRigidBody*, kRagdollPartCount> m_Bodies{};
  std::array<Joint, kRagdollPartCount> m_Joints{};  // indexed by child part; [0] unused
  bool m_JointsEnabled = true;
  bool m_LimitsEngaged = true;
};

}  // namespace platform
