/*
 * Pins down the conventions of the rotation and stepping helpers: axis signs, the order in which
 * Euler angles apply, the range of recovered angles and the clamping of steps. Rotations are
 * mostly judged by the angle between them or by where they send an axis, since a quaternion and
 * its negation are the same rotation. Exact equality is kept for results that must land on a given
 * value.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"

using platform::Quat;
using platform::Vec3;

namespace {

bool Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return glm::length(a - b) <= eps; }

TEST(Math, EulerTurnsTheAxesTheGameWay) {
  struct Case {
    Vec3 euler, axis, expected;
  };
  // In the last case pitch takes (0, 0, 1) to (0, -0.707, 0.707), then yaw turns the z part into
  // x. The other order would give another vector.
  for (const Case& c : {Case{{0, 90, 0}, platform::kForward, {1, 0, 0}},   // yaw right
                        Case{{90, 0, 0}, platform::kForward, {0, -1, 0}},  // pitch down
                        Case{{0, 0, 90}, platform::kRight, {0, 1, 0}},     // roll
                        Case{{0, 180, 0}, platform::kRight, {-1, 0, 0}},
                        // Z, then X, then Y: pitch down then yaw right looks right and down.
                        Case{{45, 90, 0}, platform::kForward, {0.70710678f, -0.70710678f, 0}}}) {
    EXPECT_TRUE(Near(platform::Euler(c.euler) * c.axis, c.expected))
        << c.euler.x << " " << c.euler.y << " " << c.euler.z;
  }
}

TEST(Math, EulerAnglesInvertsEulerInto0To360) {
  for (const Vec3& v : {Vec3(10, 20, 30), Vec3(-30, 200, 359), Vec3(0, -90, 0), Vec3(80, 10, -170), Vec3(0, 0, 0)}) {
    const Vec3 back = platform::EulerAngles(platform::Euler(v));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    EXPECT_LT(platform::Angle(platform::Euler(back), platform::Euler(v)), 0.01f);
    // Wraps the input as the result should be: -30 becomes 690, then 330. Each pitch stays short
    // of 90 degrees either way, where yaw and roll would merge and other triples would fit.
    const Vec3 wrapped = glm::mod(v + Vec3(720.0f), Vec3(360.0f));
    EXPECT_TRUE(Near(back, wrapped, 0.01f)) << v.x << " " << v.y << " " << v.z;
  }
}

TEST(Math, LookRotationPointsForwardKeepsUpAndSurvivesDegenerateInput) {
  const Quat q = platform::LookRotation(Vec3(3, 0, 3));
  EXPECT_TRUE(Near(q * platform::kForward, glm::normalize(Vec3(1, 0, 1))));
  EXPECT_TRUE(Near(q * platform::kUp, platform::kUp));
  EXPECT_TRUE(Near(q * platform::kRight, glm::normalize(Vec3(1, 0, -1))));
  EXPECT_EQ(platform::LookRotation(Vec3(0)), platform::IdentityQuat());
  // Looking along the up axis leaves the roll open, so only the forward direction and the unit
  // length are checked.
  const Quat up = platform::LookRotation(Vec3(0, 5, 0));
  EXPECT_TRUE(Near(up * platform::kForward, Vec3(0, 1, 0)));
  EXPECT_NEAR(glm::length(up), 1.0f, 1e-5f);
}

TEST(Math, StepTowardsATargetNeverOvershoots) {
  EXPECT_EQ(platform::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(platform::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  EXPECT_EQ(platform::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_TRUE(Near(platform::MoveTowards(Vec3(0), Vec3(0, 0, 10), 4.0f), Vec3(0, 0, 4)));
  EXPECT_EQ(platform::MoveTowards(Vec3(1), Vec3(1.5f), 4.0f), Vec3(1.5f));
  const Quat to = platform::Euler(0, 90, 0);
  EXPECT_NEAR(platform::Angle(platform::RotateTowards(platform::IdentityQuat(), to, 30.0f), platform::IdentityQuat()),
              30.0f, 0.05f);
  EXPECT_LT(platform::Angle(platform::RotateTowards(platform::IdentityQuat(), to, 120.0f), to), 0.01f);
  // The weight 1.5 is clamped to 1 here and gives 4; unclamped it gives 2 + 2 * 1.5 = 5.
  EXPECT_EQ(platform::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_EQ(platform::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
}

}  // namespace
