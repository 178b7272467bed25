/*
 * Keeps one table of bone names, parents and bind offsets, and uses it to create, find and pose a
 * character's bones. HumanoidBones arrays share the table's index, so a pose entry, a transform
 * and a table row with the same number mean the same bone. Building fills the whole array, lookup
 * by name may leave gaps, and ApplyPose accepts both.
 */
#include "platform/core/Humanoid.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {
struct BoneInfo {
  const char* name;
  int parent;
  // Offset from the parent bone, so heights add up along the chain: Head sits at 0.50 + 0.10 +
  // 0.15 + 0.20 = 0.95 above the root.
  Vec3 local;
};
// Proportions of a ~1.2 m rounded bean: a big torso and head, short limbs.
const BoneInfo kBones[kHumanoidBoneCount] = {
    {"Hips", -1, {0.0f, 0.50f, 0.0f}},           {"Spine", 0, {0.0f, 0.10f, 0.0f}},
    {"Chest", 1, {0.0f, 0.15f, 0.0f}},           {"Head", 2, {0.0f, 0.20f, 0.0f}},
    {"LeftUpperArm", 2, {-0.24f, 0.08f, 0.0f}},  {"LeftLowerArm", 4, {0.0f, -0.18f, 0.0f}},
    {"LeftHand", 5, {0.0f, -0.16f, 0.0f}},       {"RightUpperArm", 2, {0.24f, 0.08f, 0.0f}},
    {"RightLowerArm", 7, {0.0f, -0.18f, 0.0f}},  {"RightHand", 8, {0.0f, -0.16f, 0.0f}},
    {"LeftUpperLeg", 0, {-0.12f, -0.05f, 0.0f}}, {"LeftLowerLeg", 10, {0.0f, -0.22f, 0.0f}},
    {"LeftFoot", 11, {0.0f, -0.20f, 0.0f}},      {"RightUpperLeg", 0, {0.12f, -0.05f, 0.0f}},
    {"RightLowerLeg", 13, {0.0f, -0.22f, 0.0f}}, {"RightFoot", 14, {0.0f, -0.20f, 0.0f}},
};
}  // namespace

const char* HumanoidBoneName(HumanoidBone bone) { return kBones[static_cast<int>(bone)].name; }
int HumanoidBoneParent(HumanoidBone bone) { return kBones[static_cast<int>(bone)].parent; }
Vec3 HumanoidBindLocalPosition(HumanoidBone bone) { return kBones[static_cast<int>(bone)].local; }

HumanoidBones BuildHumanoidSkeleton(Scene& scene, Transform& root) {
  HumanoidBones bones{};
  for (int i = 0; i < kHumanoidBoneCount; ++i) {
    // Parents must come before their children in kBones: LeftHand (6) reads bones[5], which was
    // set one pass earlier.
    Transform* parent = kBones[i].parent < 0 ? &root : bones[static_cast<size_t>(kBones[i].parent)];
    GameObject* go = scene.CreateObject(kBones[i].name, parent);
    go->transform().SetLocalPositionAndRotation(kBones[i].local, IdentityQuat());
    bones[static_cast<size_t>(i)] = &go->transform();
  }
  return bones;
}

HumanoidBones FindHumanoidBones(Transform& root) {
  HumanoidBones bones{};
  for (int i = 0; i < kHumanoidBoneCount; ++i) bones[static_cast<size_t>(i)] = root.FindDeep(kBones[i].name);
  return bones;
}

void ApplyPose(const HumanoidPose& pose, const HumanoidBones& bones) {
  for (int i = 0; i < kHumanoidBoneCount; ++i) {
    Transform* t = bones[static_cast<size_t>(i)];
    if (!t) continue;
    // Only the hips take a position; the other bones keep their offsets, so limb lengths do not
    // change with the pose.
    if (i == 0) {
      t->SetLocalPositionAndRotation(pose.hipsLocalPosition, pose.localRotation[0]);
    } else {
      t->SetLocalRotation(pose.localRotation[static_cast<size_t>(i)]);
    }
  }
}

}  // namespace platform
