#pragma once
#include "platform/core/Component.h"

namespace game {

/// One per character: after an accepted impact hit the character ignores further impact
/// hits for a short while, so a bar sweeping through several body parts lands once.
class RagdollImpulseManager : public platform::Component {
 public:
  float m_InvulnerableTime = 0.1f;
  float m_Timer = 0.0f;

  bool Invulnerable() const { return m_InvulnerableTime >= m_Timer; }
  void ResetTimer() { m_Timer = 0.0f; }
  void Update() override;
};

}  // namespace game
