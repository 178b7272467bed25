#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// Box collider: `center` and full `size` in the object's local frame.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const Vec3& center, const Vec3& size) : m_Center(center), m_Size(size) {}

  const Vec3& center() const { return m_Center; }
  void SetCenter(const Vec3& center);
  const Vec3& size() const { return m_Size; }
  void SetSize(const Vec3& size);

  Shape Describe() const override;

 private:
  Vec3 m_Center{0.0f};
  Vec3 m_Size{1.0f};
};

}  // namespace platform
