#pragma once
#include "platform/core/Math.h"

namespace platform {

/// Axis-aligned box in world space.
struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

}  // namespace platform
