#pragma once
#include <array>

#include "platform/core/Humanoid.h"
#include "platform/core/Math.h"
#include "platform/ragdoll/RagdollPart.h"

namespace platform {

/// World pose of every bone for a pose hung on a root at (rootPosition, rootRotation).
struct HumanoidWorldPose {
  std::array<Vec3, kHumanoidBoneCount> position{};
  std::array<Quat, kHumanoidBoneCount> rotation{};
};
void SolveHumanoidPose(const Vec3& rootPosition, const Quat& rootRotation, const HumanoidPose& pose,
                       HumanoidWorldPose& out);

/// Centre and rotation of every ragdoll part for bone world poses.
void PartPosesFromBones(const HumanoidWorldPose& bones, std::array<Vec3, kRagdollPartCount>& position,
                        std::array<Quat, kRagdollPartCount>& rotation);

}  // namespace platform
