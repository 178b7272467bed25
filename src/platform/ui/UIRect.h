#pragma once
#include "platform/core/Math.h"

namespace platform {

/// An axis-aligned rectangle in UI units, y up: (x, y) is the lower-left corner.
struct UIRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  /// Corners, size and centre, UI units.
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges count as inside, so a tap on the border of a button hits it.
  bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const UIRect& o) const = default;
};

}  // namespace platform
