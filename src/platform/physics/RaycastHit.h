#pragma once
#include "platform/core/Math.h"

namespace platform {

class Collider;
class Rigidbody;

/// Result of a ray or sphere cast.
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  /// Distance travelled along the cast direction until the hit.
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace platform
