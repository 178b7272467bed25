#pragma once
// Vector and rotation types of the engine layer. World axes: +X right, +Y up, +Z forward
// (right x up = forward, as in the common left-handed game convention).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace platform {

/// The engine's math types (GLM, GLSL semantics). Lengths are metres; the Euler helpers here
/// take degrees.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// The world axes: forward (+Z), up (+Y) and right (+X).
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

/// No rotation (GLM's default constructor leaves a quaternion uninitialised).
inline Quat IdentityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

/// Rotation whose forward axis (+Z) points along `forward` and whose up axis is as close to
/// `up` as possible. A zero or vertical-with-up forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

/// Rotation from Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

/// Euler angles in degrees (inverse of Euler), each in [0, 360).
Vec3 EulerAngles(const Quat& q);

/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

/// Rotates `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

/// a + b held at the int limits: stored counters stop at the top instead of wrapping.
inline int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

/// v held to [0, 1]; Lerp clamps t to [0, 1], LerpUnclamped does not.
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace platform
