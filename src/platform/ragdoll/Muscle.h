#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ragdoll/RagdollPart.h"

namespace platform {

class PuppetBehaviour;

/// Sits on every simulated body part of a puppet: the part's pin and muscle weights and the
/// hit operation that obstacles and the podium use.
class Muscle : public Component {
 public:
  /// Made by the puppet for each part it builds, never by callers.
  Muscle(PuppetBehaviour* puppet, RagdollPart part);

  /// Which body part this muscle moves.
  RagdollPart part() const { return m_Part; }
  /// The owning puppet (absent once it is destroyed).
  PuppetBehaviour* puppet() const;

  /// How strongly the part is pulled to its animated position (0 loose – 1 pinned).
  float pinWeight() const { return m_PinWeight; }
  /// How strongly the joint to its parent follows the animation (0 limp – 1 full).
  float muscleWeight() const { return m_MuscleWeight; }

  /// Knocks the part: lowers its pin weight by `unpin` (neighbours and limb by a share) and
  /// applies `force` as an impulse in N·s (a one-off velocity change, not a force over
  /// time) at the world point `position`. A kinematic puppet turns active first.
  void Hit(float unpin, const Vec3& force, const Vec3& position);

 private:
  friend class PuppetBehaviour;
  friend struct PuppetImpl;
  Ref<PuppetBehaviour> m_Puppet;
  RagdollPart m_Part;
  float m_PinWeight = 1.0f;
  float m_MuscleWeight = 1.0f;
};

}  // namespace platform
