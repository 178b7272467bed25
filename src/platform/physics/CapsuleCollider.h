#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// Capsule collider along a local axis (0 = X, 1 = Y, 2 = Z); `height` includes both caps
/// and is never less than twice the radius.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  /// Centre in the local frame, radius and full height in metres, axis 0/1/2 = X/Y/Z.
  CapsuleCollider(const Vec3& center, float radius, float height, int axis = 1)
      : m_Center(center), m_Radius(radius), m_Height(height), m_Axis(axis) {}

  /// Centre, radius, full height and axis; setting any rebuilds the shape before the next step.
  const Vec3& center() const { return m_Center; }
  void SetCenter(const Vec3& center);
  float radius() const { return m_Radius; }
  void SetRadius(float radius);
  float height() const { return m_Height; }
  void SetHeight(float height);
  int axis() const { return m_Axis; }
  void SetAxis(int axis);

  Shape Describe() const override;

 private:
  Vec3 m_Center{0.0f};
  float m_Radius = 0.5f;
  float m_Height = 2.0f;
  int m_Axis = 1;
};

}  // namespace platform
