#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class Rigidbody;
class GameObject;

/// One contact of a collision, as seen by the receiver.
struct ContactPoint {
  Vec3 point{0.0f};
  /// Points towards the receiver (away from the other collider).
  Vec3 normal{0.0f};
  /// Negative while the shapes overlap.
  float separation = 0.0f;
};

/// What OnCollisionEnter receives: the other side of the contact.
struct Collision {
  Collider* collider = nullptr;
  /// The other collider's body, or nullptr for static geometry.
  Rigidbody* rigidbody = nullptr;
  /// The object of the other collider.
  GameObject* gameObject = nullptr;
  std::vector<ContactPoint> contacts;
  /// Velocity of the other side relative to the receiver at the first contact, taken from
  /// the velocities before the step (the impact speed, not the resolved one).
  Vec3 relativeVelocity{0.0f};
  /// Total impulse the solver applied at the contacts in this step (N·s).
  float impulse = 0.0f;
};

}  // namespace platform
