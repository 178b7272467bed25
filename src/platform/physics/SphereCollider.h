#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// Sphere collider; under a non-uniform scale the largest axis scales the radius.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  /// Centre in the local frame and radius in metres (scaled by the largest axis of the
  /// transform's lossy scale).
  SphereCollider(const Vec3& center, float radius) : m_Center(center), m_Radius(radius) {}

  /// Centre and radius; setting either rebuilds the shape before the next step.
  const Vec3& center() const { return m_Center; }
  void SetCenter(const Vec3& center);
  float radius() const { return m_Radius; }
  void SetRadius(float radius);

  Shape Describe() const override;

 private:
  Vec3 m_Center{0.0f};
  float m_Radius = 0.5f;
};

}  // namespace platform
