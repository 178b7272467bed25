/*
 * The setters store the new value before calling ShapeChanged, and Describe copies centre and
 * radius into a sphere Shape, unscaled.
 */
#include "platform/physics/SphereCollider.h"

namespace platform {

void SphereCollider::SetCenter(const Vec3& center) {
  m_Center = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  m_Radius = radius;
  ShapeChanged();
}

Collider::Shape SphereCollider::Describe() const {
  Shape s;
  s.kind = Shape::Kind::Sphere;
  s.center = m_Center;
  s.radius = m_Radius;
  return s;
}

}  // namespace platform
