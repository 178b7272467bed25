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
  RagdollJoint joint;
  /// Cone: swing and twist half-angles. Hinge: bend range about the bone's X axis.
  float swingDegrees, twistDegrees;
  float hingeMinDegrees, hingeMaxDegrees;
  /// Cone centre tilt about the bone's X axis (legs reach further forward than back).
  float coneTiltDegrees;
  /// Strongest torque the muscle of this joint can give, N·m.
  float maxTorque;
  /// Limb group for unpin propagation: 0 torso, 1 left arm, 2 right arm, 3 left leg, 4 right leg.
  int group;
  /// Pinned in world space (pelvis, shins) or relative to the pelvis (the rest).
  bool worldPin;
  /// Scales the knock-out distance (loose limbs may stray further).
  float knockOutScale;
};

const RagdollPartInfo& RagdollPartInfoOf(int part);
inline const RagdollPartInfo& RagdollPartInfoOf(RagdollPart part) { return RagdollPartInfoOf(static_cast<int>(part)); }

}  // namespace platform
