/*
 * Stores the box's local center and size; both setters report through ShapeChanged, and Describe
 * copies the values out unscaled.
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

void BoxCollider::SetCenter(const Vec3& center) {
  m_Center = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
  m_Size = size;
  ShapeChanged();
}

Collider::Shape BoxCollider::Describe() const {
  Shape s;
  s.kind = Shape::Kind::Box;
  s.center = m_Center;
  s.size = m_Size;
  return s;
}

}  // namespace platform
