#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace game {

/// On a course body that competitors run or are thrown into (a door, a ball): tells when one
/// hits it hard enough to be heard, at most once per `m_MinInterval`.
class ImpactReporter : public platform::Component {
 public:
  /// Impact speed (m/s) below which a touch is not a bump.
  float m_MinSpeed = 2.0f;
  /// Seconds after a report during which further contacts (other body parts of the same
  /// fall) are not reported.
  float m_MinInterval = 0.3f;
  /// Only while the body is kinematic: a door frozen hard, not one that swings open.
  bool m_OnlyWhileKinematic = false;
  /// The contact point of the impact.
  platform::Event<const platform::Vec3&> onImpact;

  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  double m_LastReport = -1e9;
};

}  // namespace game
