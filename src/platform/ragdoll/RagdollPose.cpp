/*
 * Turns a pose of local bone rotations into world positions and rotations, and those into the
 * centres and rotations of the ragdoll's parts. SolveHumanoidPose chains each bone onto its
 * parent's result, with bind offsets from a table built on first use. PartPosesFromBones reads the
 * solved bones, so it has to run afterwards.
 */
#include "platform/ragdoll/internal/RagdollPose.h"

namespace platform {

namespace {
struct BindTable {
  std::array<Vec3, kHumanoidBoneCount> local{};
  std::array<int, kHumanoidBoneCount> parent{};
  BindTable() {
    for (int i = 0; i < kHumanoidBoneCount; ++i) {
      local[static_cast<size_t>(i)] = HumanoidBindLocalPosition(static_cast<HumanoidBone>(i));
      parent[static_cast<size_t>(i)] = HumanoidBoneParent(static_cast<HumanoidBone>(i));
    }
  }
};
const BindTable& Bind() {
  static const BindTable table;
  return table;
}
}  // namespace

void SolveHumanoidPose(const Vec3& rootPosition, const Quat& rootRotation, const HumanoidPose& pose,
                       HumanoidWorldPose& out) {
  const BindTable& bind = Bind();
  // Bone 0 takes its position from the pose, in the root's frame, while every later bone keeps its
  // fixed bind offset and only turns.
  out.rotation[0] = rootRotation * pose.localRotation[0];
  out.position[0] = rootPosition + rootRotation * pose.hipsLocalPosition;
  // Bones are listed parents first.
  for (size_t i = 1; i < kHumanoidBoneCount; ++i) {
    const size_t p = static_cast<size_t>(bind.parent[i]);
    out.rotation[i] = out.rotation[p] * pose.localRotation[i];
    out.position[i] = out.position[p] + out.rotation[p] * bind.local[i];
  }
}

void PartPosesFromBones(const HumanoidWorldPose& bones, std::array<Vec3, kRagdollPartCount>& position,
                        std::array<Quat, kRagdollPartCount>& rotation) {
  for (int i = 0; i < kRagdollPartCount; ++i) {
    const RagdollPartInfo& info = RagdollPartInfoOf(i);
    const size_t b = static_cast<size_t>(info.bone);
    rotation[static_cast<size_t>(i)] = bones.rotation[b];
    position[static_cast<size_t>(i)] = bones.position[b] + bones.rotation[b] * info.center;
  }
}

}  // namespace platform
