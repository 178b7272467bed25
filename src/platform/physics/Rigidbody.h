#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Collision.h"

namespace platform {

struct BodyBinding;

/// How AddForce reads its vector: a force in N or an acceleration in m/s² over the
/// step, an impulse in N·s or a velocity change in m/s at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Axis locks, in world axes.
enum RigidbodyConstraints : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// A simulated body. Its shape is made of the colliders on its object and below it (those
/// not under a nearer Rigidbody). The centre of mass is the centre of a lone collider, else the object's origin.
/// Dynamic bodies write their pose into the transform after every step; kinematic bodies follow their transform (moving
/// it in code moves the body before the next step, and the move gives the body a velocity, so things riding on it are
/// carried).
class Rigidbody : public Component {
 public:
  /// Dynamic, mass 1 kg, gravity on; joins the world when its object is active.
  Rigidbody();
  ~Rigidbody() override;

  /// Mass in kilograms.
  float mass() const { return m_Mass; }
  /// Values ≤ 0 are taken as a tiny positive mass.
  void SetMass(float mass);

  /// A kinematic body follows its transform and is not pushed by anything.
  bool isKinematic() const { return m_IsKinematic; }
  /// Switching keeps the pose (and the current velocity when turning dynamic).
  void SetIsKinematic(bool kinematic);

  /// Whether the world's gravity pulls this body.
  bool useGravity() const { return m_UseGravity; }
  void SetUseGravity(bool use);

  /// Linear velocity, m/s, world axes.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  /// Radians per second, world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  /// Velocity of a world point fixed to the body.
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;
  /// The highest speed a step has given this dynamic body, before the world's speed limit
  /// held it back (so above the limit only when something struck it harder than allowed).
  float peakSpeed() const;

  /// Exponential decay rates per second of the linear and angular velocity.
  float drag() const { return m_Drag; }
  void SetDrag(float drag);
  float angularDrag() const { return m_AngularDrag; }
  void SetAngularDrag(float drag);

  /// Axis locks (RigidbodyConstraints bits); SetFreezeRotation sets the three rotation bits
  /// and keeps the position ones.
  uint32_t constraints() const { return m_Constraints; }
  void SetConstraints(uint32_t constraints);
  void SetFreezeRotation(bool x, bool y, bool z);

  /// With sleeping off the body never deactivates (costly but never stuck asleep).
  bool sleepingAllowed() const { return m_SleepingAllowed; }
  void SetSleepingAllowed(bool allowed);
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  /// Swept collision for fast small bodies (a body with one unrotated collider only).
  bool continuousCollision() const { return m_Continuous; }
  void SetContinuousCollision(bool on);

  /// Pose of the body (the transform's world pose between steps).
  Vec3 position() const;
  Quat rotation() const;
  /// Kinematic: the body moves there during the next step, with the matching velocity.
  /// Dynamic: the body is placed there at once, velocities kept.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  /// Places the body at once without giving it a velocity (velocities are kept as they are).
  void Teleport(const Vec3& position, const Quat& rotation);

  /// Forces act during the next step (Bullet clears them after each step).
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  /// A point where the body met a solid collider in the last step.
  struct Contact {
    ContactPoint point;  // the normal points towards this body
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, nullptr for static geometry
  };
  /// The body's contacts as of the last step, points up to about 2 cm apart included, in the
  /// world's fixed order. None once code has moved the body since that step.
  void GetContacts(std::vector<Contact>& out) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Internal: the world's bookkeeping for this body.
  BodyBinding& binding() const { return *m_Binding; }

 private:
  std::unique_ptr<BodyBinding> m_Binding;
  float m_Mass = 1.0f;
  float m_Drag = 0.0f;
  float m_AngularDrag = 0.05f;
  uint32_t m_Constraints = kFreezeNone;
  bool m_IsKinematic = false;
  bool m_UseGravity = true;
  bool m_SleepingAllowed = true;
  bool m_Continuous = false;
};

}  // namespace platform
