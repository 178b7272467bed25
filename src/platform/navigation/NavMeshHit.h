#pragma once
#include <limits>

#include "platform/core/Math.h"

namespace platform {

/// Result of a nearest-point query. Without a hit the position has infinite components.
struct NavMeshHit {
  Vec3 position{std::numeric_limits<float>::infinity()};
  float distance = std::numeric_limits<float>::infinity();
  bool hit = false;
};

}  // namespace platform
