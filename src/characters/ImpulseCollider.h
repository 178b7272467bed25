#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

/// An obstacle whose collisions knock the body part they touch away from it.
class ImpulseCollider : public platform::Component {
 public:
  float m_UnPin = 10.0f;
  float m_Force = 10.0f;
  /// The push direction of the latest accepted hit.
  platform::Vec3 m_CollisionDirection{0.0f};

  void OnCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace game
