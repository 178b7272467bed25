#pragma once
#include <array>

#include "platform/core/Math.h"

namespace platform {

class Scene;
class Transform;

/// The one character skeleton shared by meshes, animation clips and the ragdoll.
/// Bind pose: standing, arms hanging down, every bone's local rotation the identity;
/// the character root is at the feet, facing +Z.
enum class HumanoidBone : int {
  Hips,
  Spine,
  Chest,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};
inline constexpr int kHumanoidBoneCount = 16;

/// Bone object names ("Hips", "LeftUpperArm", …).
const char* HumanoidBoneName(HumanoidBone bone);
/// Parent bone, or -1 for Hips (whose parent is the character root).
int HumanoidBoneParent(HumanoidBone bone);
/// Bind-pose position relative to the parent bone (Hips: relative to the root), metres.
Vec3 HumanoidBindLocalPosition(HumanoidBone bone);
/// Character height in the bind pose, metres.
inline constexpr float kHumanoidHeight = 1.2f;

/// Bone transforms by HumanoidBone (null where a rig has none); valid within a call only.
using HumanoidBones = std::array<Transform*, kHumanoidBoneCount>;

/// Creates the bone objects under `root` in the bind pose and returns them by bone.
HumanoidBones BuildHumanoidSkeleton(Scene& scene, Transform& root);
/// Finds the bones below `root` by name; missing ones are nullptr.
HumanoidBones FindHumanoidBones(Transform& root);

/// A sampled pose: local rotations of every bone and the Hips' local position.
struct HumanoidPose {
  std::array<Quat, kHumanoidBoneCount> localRotation;
  Vec3 hipsLocalPosition = HumanoidBindLocalPosition(HumanoidBone::Hips);
  HumanoidPose() { localRotation.fill(IdentityQuat()); }
};

/// Whatever animates a character (an animator, a procedural pose) exposes its current pose
/// here, so a ragdoll can follow the animation without reading bones it drives itself.
class PoseSource {
 public:
  virtual ~PoseSource() = default;
  /// The pose of this frame, local rotations per bone.
  virtual const HumanoidPose& CurrentPose() const = 0;
};

/// Writes a pose onto bone transforms (missing bones are skipped).
void ApplyPose(const HumanoidPose& pose, const HumanoidBones& bones);

}  // namespace platform
