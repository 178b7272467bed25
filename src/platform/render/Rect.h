#pragma once
#include <algorithm>

#include "platform/core/Math.h"

namespace platform {

/// An axis-aligned rectangle: position of the top-left corner and size (pixels in screen
/// space, origin at the top left, y down).
struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  /// Right and bottom edges, corners, and whether a point lies inside (left and top edges
  /// included).
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  bool Contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  /// The overlap of two rectangles (zero size when they do not overlap).
  Rect Intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

}  // namespace platform
