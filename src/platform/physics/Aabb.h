#pragma once
#include "platform/core/Math.h"

namespace platform {

/// Axis-aligned box in world space, by its corners (the renderer's Bounds is centre and extents).
struct Aabb {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  /// Centre and full size (max − min), metres.
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

}  // namespace platform
