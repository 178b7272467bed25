#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Rigidbody;
}

namespace game {

/// Turns a kinematic body about its vertical axis at a steady rate (sweeper bars), through
/// the body so that what it touches is pushed.
class Spinner : public platform::Component {
 public:
  platform::Ref<platform::Rigidbody> m_Rigidbody;
  float m_DegreesPerSecond = 90.0f;

  void Awake() override;
  void FixedUpdate() override;

 private:
  float m_Angle = 0.0f;
  platform::Quat m_Base = platform::IdentityQuat();
};

}  // namespace game
