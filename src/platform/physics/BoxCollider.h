#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// Box collider: `center` and full `size` in the object's local frame.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  /// A box with its centre in the object's local frame and its full size (metres, scaled by the
  /// transform's lossy scale).
  BoxCollider(const Vec3& center, const Vec3& size) : m_Center(center), m_Size(size) {}

  /// Centre and full size; setting either rebuilds the shape before the next step.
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
