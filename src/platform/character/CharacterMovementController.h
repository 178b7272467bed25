#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class CapsuleCollider;
class CharacterInput;
class Rigidbody;
class Transform;

/// Moves a character from its CharacterInput: a dynamic capsule body with its rotation
/// locked, whose velocity is set every fixed step. It accelerates towards speed × input
/// (relative to the camera transform when one is set, else world X/Z), turns to face its
/// motion, sticks to the ground it stands on (ramps, moving platforms, small steps), falls
/// under the world's gravity and jumps about 1 m. The transform's position is the feet.
/// A Rigidbody and a CapsuleCollider are added in Awake when the object has none.
class CharacterMovementController : public Component {
 public:
  /// Top running speed in m/s (negative values are taken as 0).
  float speed() const { return m_Speed; }
  void SetSpeed(float speed) { m_Speed = speed > 0.0f ? speed : 0.0f; }

  /// Input is read relative to this camera's view (flattened); none means world axes.
  Transform* cameraTransform() const { return m_Camera.Get(); }
  void SetCameraTransform(Transform* camera) { m_Camera = camera; }

  /// While off, input is still polled (and jump requests dropped) but neither drives nor
  /// turns the body; gravity and ground contact go on.
  bool drivingEnabled() const { return m_DrivingEnabled; }
  void SetDrivingEnabled(bool enabled);

  /// Places the character (feet) at once, at rest (no fall or push carried over); the
  /// ground is probed anew.
  void Teleport(const Vec3& position, const Quat& rotation);

  /// A push: the horizontal part fades out over a short time, an upward part lifts the
  /// character off the ground.
  void AddExternalVelocity(const Vec3& velocity);

  /// Standing on ground this step (coyote time not counted).
  bool IsGrounded() const { return m_Grounded; }
  /// Raised in the physics step in which a jump leaves the ground.
  Event<> onJumped;
  /// Horizontal velocity relative to the ground under the character (run/idle blending).
  Vec3 planarVelocity() const { return m_PlanarVelocity; }
  Vec3 groundNormal() const { return m_GroundNormal; }

  /// Tuning, set before Awake: heights and sizes in metres, accelerations in m/s², times in
  /// seconds, the ground mask of layers that count as ground.
  float m_JumpHeight = 1.0f;
  float m_GroundAcceleration = 45.0f;
  float m_AirAcceleration = 15.0f;
  float m_TurnSpeed = 720.0f;      // degrees per second
  float m_SlopeLimit = 50.0f;      // degrees
  float m_StepHeight = 0.3f;       // climbed without jumping
  float m_ExternalDamping = 6.0f;  // per second, on the ground (a third of it in the air)
  float m_JumpBufferSeconds = 0.12f;
  float m_CoyoteSeconds = 0.1f;
  float m_CapsuleRadius = 0.3f;
  /// Held by a corner (a post beside a wall) while steering along it for this long, the
  /// character is bounced back off it at this speed, so it can slide round the corner.
  float m_HeldBounceSeconds = 0.25f;
  float m_HeldBounceSpeed = 3.0f;
  float m_CapsuleHeight = 1.2f;
  uint32_t m_GroundLayerMask = 0xffffffffu;

  /// The capsule's body (added in Awake when missing); valid within the call.
  Rigidbody* body() const { return m_Body.Get(); }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void ProbeGround();
  bool GroundFromContacts(float minUp);
  Vec3 DesiredVelocity() const;
  Vec3 SlideAlongWalls(const Vec3& desired, float minUp, float dt);
  bool StepAhead(const Vec3& direction) const;
  float Gravity() const;

  float m_Speed = 5.0f;
  Ref<Transform> m_Camera;
  Ref<Rigidbody> m_Body;
  Ref<CapsuleCollider> m_Capsule;
  Vec2 m_Move{0.0f};
  float m_FeetOffset = 0.0f;  // height of the capsule's bottom above the transform
  bool m_DrivingEnabled = true;

  std::vector<Rigidbody::Contact> m_Contacts;  // kept for its capacity
  bool m_Grounded = false;
  Vec3 m_GroundNormal{0.0f, 1.0f, 0.0f};
  Vec3 m_GroundPoint{0.0f};
  float m_GroundDistance = 0.0f;
  Ref<Rigidbody> m_GroundBody;
  float m_SinceGrounded = 1e9f;
  float m_JumpBuffer = 0.0f;
  float m_NoGroundTime = 0.0f;  // after a jump or an upward push
  Vec3 m_External{0.0f};
  Vec3 m_ExternalApplied{0.0f};
  Vec3 m_PlanarVelocity{0.0f};
  bool m_ContactsFresh = false;  // m_Contacts holds this step's contacts
  float m_HeldTime = 0.0f;       // steering along walls without getting anywhere
  Vec3 m_MovedDirection{0.0f};   // the way it last went at a good pace
  Vec3 m_BounceNormal{0.0f};     // the way bounced, kept out of the wish a moment
  float m_BounceLeft = 0.0f;
};

}  // namespace platform
