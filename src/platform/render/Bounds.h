#pragma once
#include "platform/core/Math.h"

namespace platform {

/// An axis-aligned box: centre and half-size.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};

  /// From two corners (lo ≤ hi on every axis).
  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  /// Corners and full size (twice the extents).
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }

  /// Grows the box to hold a point or another box.
  void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
  bool Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  /// Overlap on all three axes; boxes that only touch count as overlapping.
  bool Intersects(const Bounds& o) const {
    const Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
  }
  /// The world box around this box carried by `m` (rotation, scale, translation).
  Bounds Transformed(const Mat4& m) const {
    const Vec3 c = Vec3(m * Vec4(center, 1.0f));
    Vec3 e{0.0f};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
    return {c, e};
  }
};

}  // namespace platform
