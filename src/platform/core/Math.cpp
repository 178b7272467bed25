/*
 * Builds, decomposes and compares rotations, and steps values towards a target without
 * overshooting. Euler and EulerAngles must keep the same Y * X * Z order, since one undoes the
 * other. RotateTowards takes its step from Angle.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace platform {

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  // Written as a negation so that a NaN length gives the identity too.
  if (!(len > 1e-9f)) return IdentityQuat();
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward is parallel to up: pick any right axis so the result stays a valid rotation.
    r = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

Quat Euler(const Vec3& degrees) {
  const Vec3 rad = glm::radians(degrees);
  const Quat qx = glm::angleAxis(rad.x, kRight);
  const Quat qy = glm::angleAxis(rad.y, kUp);
  const Quat qz = glm::angleAxis(rad.z, kForward);
  return qy * qx * qz;
}

static float Wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float, which would leave [0,
  // 360).
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vec3 EulerAngles(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  // m = Ry * Rx * Rz; column-major: m[col][row].
  const float sx = -m[2][1];
  float x, y, z;
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // At a pitch of ±90 degrees yaw and roll turn about the same axis, so roll is set to 0 and yaw
    // carries both: Euler(90, 30, 10) reads back as (90, 20, 0).
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return Vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the abs; the min keeps rounding above 1 from making acos
  // return NaN.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // With 90 degrees to go and maxDegrees 30, t is 1/3.
  const float t = std::min(1.0f, maxDegrees / angle);
  return glm::normalize(glm::slerp(from, to, t));
}

}  // namespace platform
