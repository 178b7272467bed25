/*
 * Holds the capsule's local values; each setter stores one and reports it through ShapeChanged,
 * and Describe copies them out unscaled.
 */
#include "platform/physics/CapsuleCollider.h"

namespace platform {

void CapsuleCollider::SetCenter(const Vec3& center) {
  m_Center = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  m_Radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  m_Height = height;
  ShapeChanged();
}

void CapsuleCollider::SetAxis(int axis) {
  // Out-of-range axes are clamped: -1 becomes 0 (X), 5 becomes 2 (Z).
  m_Axis = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
  ShapeChanged();
}

Collider::Shape CapsuleCollider::Describe() const {
  Shape s;
  s.kind = Shape::Kind::Capsule;
  s.center = m_Center;
  s.radius = m_Radius;
  s.height = m_Height;
  s.axis = m_Axis;
  return s;
}

}  // namespace platform
