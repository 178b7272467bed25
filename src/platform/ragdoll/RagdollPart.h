#pragma once
#include "platform/core/Humanoid.h"
#include "platform/core/Math.h"

namespace platform {

/// The 11 simulated body parts of a puppet, parents before children.
enum class RagdollPart : int {
  Pelvis,
  Spine,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  RightUpperArm,
  RightLowerArm,
  LeftUpperLeg,
  LeftLowerLeg,
  RightUpperLeg,
  RightLowerLeg,
};
inline constexpr int kRagdollPartCount = 11;

/// How a part hangs on its parent.
enum class RagdollJoint { None, Cone, Hinge };

/// Shape, mass and joint of one part, in the bind pose of the shared skeleton.
struct RagdollPartInfo {
  const char* name;
  HumanoidBone bone;
  /// Parent part, -1 for the pelvis.
  int parent;
  /// Capsule centre in the bone's frame; the capsule runs along the bone's Y axis.
  Vec3 center;
  float radius;
  /// Capsule height, caps included.
  float height;
  float mass;
  // The rest have defaults: a table entry names only what its part uses.
  RagdollJoint joint = RagdollJoint::None;
  /// Cone: swing and twist half-angles. Hinge: bend range about the bone's X axis.
  float swingDegrees = 0.0f, twistDegrees = 0.0f;
  float hingeMinDegrees = 0.0f, hingeMaxDegrees = 0.0f;
  /// Cone centre tilt about the bone's X axis (legs reach further forward than back).
  float coneTiltDegrees = 0.0f;
  /// Strongest torque the muscle of this joint can give, N·m.
  float maxTorque = 0.0f;
  /// Limb group for unpin propagation: 0 torso, 1 left arm, 2 right arm, 3 left leg, 4 right leg.
  int group = 0;
  /// Pinned in world space (pelvis, shins) or relative to the pelvis (the rest).
  bool worldPin = false;
  /// Scales the knock-out distance (loose limbs may stray further).
  float knockOutScale = 1.0f;
};

/// The fixed description of a part (0 to kRagdollPartCount − 1; others are a programmer error).
const RagdollPartInfo& RagdollPartInfoOf(int part);
inline const RagdollPartInfo& RagdollPartInfoOf(RagdollPart part) { return RagdollPartInfoOf(static_cast<int>(part)); }

}  // namespace platform
