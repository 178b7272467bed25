/*
 * Blends a breathing idle with a running cycle, both made from sine waves, and poses a humanoid
 * with the result. Awake looks up the bones, then the setters and each fixed step recompute m_Pose
 * through Sample. The bones themselves are written in LateUpdate, from the latest sample.
 */
#include "platform/ragdoll/ProceduralPose.h"

#include <cmath>

#include "platform/core/Time.h"

namespace platform {

void ProceduralPose::SetRunAmount(float amount) {
  m_RunAmount = Clamp01(amount);
  Sample();
}

void ProceduralPose::SetPhase(float phase) {
  m_Phase = phase;
  Sample();
}

void ProceduralPose::Awake() {
  const HumanoidBones bones = FindHumanoidBones(transform());
  for (int i = 0; i < kHumanoidBoneCount; ++i) m_Bones[static_cast<size_t>(i)] = bones[static_cast<size_t>(i)];
  Sample();
}

void ProceduralPose::LateUpdate() {
  HumanoidBones bones{};
  for (int i = 0; i < kHumanoidBoneCount; ++i) bones[static_cast<size_t>(i)] = m_Bones[static_cast<size_t>(i)].Get();
  ApplyPose(m_Pose, bones);
}

void ProceduralPose::FixedUpdate() {
  m_Time += Time::fixedDeltaTime();
  Sample();
}

void ProceduralPose::Sample() {
  using B = HumanoidBone;
  // Counted in whole cycles: a phase of 0.5 flips the signs of s and c, which swaps the left and
  // right legs.
  const double cycle = m_Phase + m_Time * m_StrideRate;
  // At a cycle of 0.25, s is 1 and a full run puts the left thigh at -38 degrees, the right at 38.
  const float s = static_cast<float>(std::sin(cycle * 2.0 * 3.14159265358979));
  const float c = static_cast<float>(std::cos(cycle * 2.0 * 3.14159265358979));
  // One breath takes about 3.3 seconds, whatever the phase and stride rate.
  const float breath = static_cast<float>(std::sin(m_Time * 2.0 * 3.14159265358979 * 0.3));
  const float r = m_RunAmount;
  // The two weights sum to 1, so paired terms blend: at r = 0.5 a lower arm bends -35 - 5 = -40
  // degrees.
  const float idle = 1.0f - r;
  auto set = [&](B bone, float x, float y, float z) {
    m_Pose.localRotation[static_cast<size_t>(bone)] = Euler(x, y, z);
  };
  // Positive X leans forward / bends a knee; thighs swing forward with negative X.
  set(B::Hips, 8.0f * r, 6.0f * s * r, 0.0f);
  set(B::Spine, 2.0f * breath * idle + 6.0f * r, -8.0f * s * r, 0.0f);
  set(B::Chest, 1.5f * breath * idle, 0.0f, 0.0f);
  set(B::Head, -1.0f * breath * idle - 8.0f * r, 0.0f, 0.0f);
  set(B::LeftUpperLeg, -38.0f * s * r, 0.0f, 0.0f);
  set(B::RightUpperLeg, 38.0f * s * r, 0.0f, 0.0f);
  // The knee bends most while the leg swings through.
  set(B::LeftLowerLeg, (30.0f + 35.0f * std::max(0.0f, c)) * r + 3.0f * idle, 0.0f, 0.0f);
  set(B::RightLowerLeg, (30.0f + 35.0f * std::max(0.0f, -c)) * r + 3.0f * idle, 0.0f, 0.0f);
  set(B::LeftUpperArm, 42.0f * s * r + 2.0f * breath * idle, 0.0f, -6.0f * idle - 10.0f * r);
  set(B::RightUpperArm, -42.0f * s * r + 2.0f * breath * idle, 0.0f, 6.0f * idle + 10.0f * r);
  set(B::LeftLowerArm, -70.0f * r - 10.0f * idle, 0.0f, 0.0f);
  set(B::RightLowerArm, -70.0f * r - 10.0f * idle, 0.0f, 0.0f);
  // A small bounce per stride.
  m_Pose.hipsLocalPosition =
      HumanoidBindLocalPosition(B::Hips) + Vec3(0.0f, -0.03f * r + 0.02f * r * std::abs(c), 0.0f);
}

}  // namespace platform
