/*
 * Supplies two kinds of body pose from hand-set joint angles: a get-up motion sampled at a time
 * from 0 to 1, and one fixed falling pose. GetUpPose picks the key table for back or belly, finds
 * the two keys around the time and blends between them. It keeps no state between calls, so times
 * may be asked for in any order.
 */
#include "platform/ragdoll/internal/GetUpMotion.h"

#include <algorithm>

namespace platform {

namespace {

using B = HumanoidBone;

// Angles are in degrees, and each limb entry serves both the left and the right side.
struct Key {
  float time;
  Vec3 hips;
  Vec3 hipsEuler, spine, upperArm, lowerArm, upperLeg, lowerLeg;
};

// Lying, a halfway support pose (sitting or kneeling), a crouch, standing.
const Key kBack[] = {
    {0.0f, {0.0f, 0.15f, 0.04f}, {-90, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0.35f, {0.0f, 0.17f, 0.0f}, {-15, 0, 0}, {10, 0, 0}, {25, 0, 0}, {-10, 0, 0}, {-75, 0, 0}, {25, 0, 0}},
    {0.7f, {0.0f, 0.32f, -0.05f}, {35, 0, 0}, {10, 0, 0}, {-50, 0, 0}, {-30, 0, 0}, {-115, 0, 0}, {115, 0, 0}},
    {1.0f, {0.0f, 0.5f, 0.0f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};
// The last two rows equal those of kBack, so from t = 0.7 on both get-ups give the same pose.
const Key kBelly[] = {
    {0.0f, {0.0f, 0.15f, -0.04f}, {90, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0.35f, {0.0f, 0.34f, 0.0f}, {70, 0, 0}, {0, 0, 0}, {-75, 0, 0}, {-10, 0, 0}, {-70, 0, 0}, {90, 0, 0}},
    {0.7f, {0.0f, 0.32f, -0.05f}, {35, 0, 0}, {10, 0, 0}, {-50, 0, 0}, {-30, 0, 0}, {-115, 0, 0}, {115, 0, 0}},
    {1.0f, {0.0f, 0.5f, 0.0f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};

// Maps 0 to 0 and 1 to 1 with zero slope at both ends, so the motion eases through each key
// without a jump in speed.
float Smooth(float x) { return x * x * (3.0f - 2.0f * x); }

}  // namespace

HumanoidPose GetUpPose(bool fromBelly, float t) {
  const Key* keys = fromBelly ? kBelly : kBack;
  t = std::clamp(t, 0.0f, 1.0f);
  // Stopping at 2 keeps keys[k + 1] inside the four rows, even at t = 1.
  int k = 0;
  while (k < 2 && t > keys[k + 1].time) ++k;
  const Key& a = keys[k];
  const Key& b = keys[k + 1];
  // For example, t = 0.5 lies between 0.35 and 0.7: the fraction is about 0.43, eased to about
  // 0.39.
  const float u = Smooth((t - a.time) / (b.time - a.time));
  auto rot = [&](const Vec3& ea, const Vec3& eb) { return glm::normalize(glm::slerp(Euler(ea), Euler(eb), u)); };
  HumanoidPose pose;
  pose.hipsLocalPosition = a.hips + (b.hips - a.hips) * u;
  pose.localRotation[static_cast<size_t>(B::Hips)] = rot(a.hipsEuler, b.hipsEuler);
  pose.localRotation[static_cast<size_t>(B::Spine)] = rot(a.spine, b.spine);
  for (B arm : {B::LeftUpperArm, B::RightUpperArm})
    pose.localRotation[static_cast<size_t>(arm)] = rot(a.upperArm, b.upperArm);
  for (B arm : {B::LeftLowerArm, B::RightLowerArm})
    pose.localRotation[static_cast<size_t>(arm)] = rot(a.lowerArm, b.lowerArm);
  for (B leg : {B::LeftUpperLeg, B::RightUpperLeg})
    pose.localRotation[static_cast<size_t>(leg)] = rot(a.upperLeg, b.upperLeg);
  for (B leg : {B::LeftLowerLeg, B::RightLowerLeg})
    pose.localRotation[static_cast<size_t>(leg)] = rot(a.lowerLeg, b.lowerLeg);
  return pose;
}

const HumanoidPose& FallPose() {
  // Built on the first call and shared by all later ones, so the returned reference stays valid
  // between calls.
  static const HumanoidPose pose = [] {
    HumanoidPose p;
    auto set = [&](B bone, float x, float z) { p.localRotation[static_cast<size_t>(bone)] = Euler(x, 0.0f, z); };
    set(B::Spine, 10.0f, 0.0f);
    set(B::LeftUpperArm, -35.0f, -20.0f);
    set(B::RightUpperArm, -35.0f, 20.0f);
    set(B::LeftLowerArm, -40.0f, 0.0f);
    set(B::RightLowerArm, -40.0f, 0.0f);
    set(B::LeftUpperLeg, -20.0f, 0.0f);
    set(B::RightUpperLeg, -20.0f, 0.0f);
    set(B::LeftLowerLeg, 35.0f, 0.0f);
    set(B::RightLowerLeg, 35.0f, 0.0f);
    return p;
  }();
  return pose;
}

}  // namespace platform
