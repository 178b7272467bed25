/*
 * Builds a humanoid skeleton under a root transform and checks its shape, then applies a pose to
 * it. Bones are held in an array indexed by HumanoidBone, and a null entry stands for a missing
 * bone. The tests read the transforms back to see which values changed.
 */
#include <gtest/gtest.h>

#include "platform/core/Humanoid.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"

using platform::HumanoidBone;
using platform::Vec3;

namespace {

class Humanoid : public tmtest::EngineFixture {};

TEST_F(Humanoid, SkeletonIsBuiltInTheBindPoseAndFoundAgainByName) {
  platform::Transform& root = scene().CreateObject("Character")->transform();
  root.SetPosition(Vec3(5, 0, 5));
  const platform::HumanoidBones bones = platform::BuildHumanoidSkeleton(scene(), root);
  for (int i = 0; i < platform::kHumanoidBoneCount; ++i) {
    const auto bone = static_cast<HumanoidBone>(i);
    ASSERT_NE(bones[i], nullptr);
    EXPECT_EQ(bones[i]->gameObject().name, platform::HumanoidBoneName(bone));
    const int parent = platform::HumanoidBoneParent(bone);
    // A negative parent index marks a bone that hangs directly from the root.
    EXPECT_EQ(bones[i]->parent(), parent < 0 ? &root : bones[parent]) << bones[i]->gameObject().name;
    EXPECT_EQ(bones[i]->localRotation(), platform::IdentityQuat());
    EXPECT_EQ(bones[i]->localPosition(), platform::HumanoidBindLocalPosition(bone));
  }
  // Looking the bones up by name must give the same transforms in the same slots as building them
  // did.
  EXPECT_EQ(platform::FindHumanoidBones(root), bones);

  // Standing at the root: feet near the ground, head below the full height, left on -X.
  const auto at = [&](HumanoidBone b) { return bones[static_cast<int>(b)]->position() - root.position(); };
  EXPECT_NEAR(at(HumanoidBone::LeftFoot).y, 0.0f, 0.1f);
  EXPECT_GT(at(HumanoidBone::Head).y, 0.7f);
  EXPECT_LT(at(HumanoidBone::Head).y, platform::kHumanoidHeight);
  EXPECT_LT(at(HumanoidBone::LeftHand).x, 0.0f);
  EXPECT_GT(at(HumanoidBone::RightHand).x, 0.0f);
}

TEST_F(Humanoid, ApplyPoseWritesRotationsAndHipsPositionAndSkipsMissingBones) {
  platform::Transform& root = scene().CreateObject("Character")->transform();
  platform::HumanoidBones bones = platform::BuildHumanoidSkeleton(scene(), root);
  platform::HumanoidPose pose;
  pose.hipsLocalPosition = Vec3(0, 0.3f, 0.1f);
  pose.localRotation[static_cast<int>(HumanoidBone::Head)] = platform::Euler(0, 45, 0);
  pose.localRotation[static_cast<int>(HumanoidBone::LeftFoot)] = platform::Euler(30, 0, 0);
  const Vec3 spineLocal = bones[static_cast<int>(HumanoidBone::Spine)]->localPosition();
  // Only the array entry is cleared. The LeftFoot object stays in the scene, so it can be found by
  // name at the end to show that the 30 degree rotation did not reach it.
  bones[static_cast<int>(HumanoidBone::LeftFoot)] = nullptr;
  platform::ApplyPose(pose, bones);
  // Entry 0 is the hips, the one bone whose position the pose sets.
  EXPECT_EQ(bones[0]->localPosition(), Vec3(0, 0.3f, 0.1f));
  EXPECT_LT(platform::Angle(bones[static_cast<int>(HumanoidBone::Head)]->localRotation(), platform::Euler(0, 45, 0)),
            0.01f);
  EXPECT_EQ(bones[static_cast<int>(HumanoidBone::Spine)]->localPosition(), spineLocal) << "only the hips move";
  EXPECT_EQ(root.FindDeep("LeftFoot")->localRotation(), platform::IdentityQuat());
}

}  // namespace
