#pragma once
// Where things land on screen, by their own bounds and rectangles: for tests of what covers
// what, at any window shape, without reading pixels.
#include <algorithm>
#include <limits>

#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace support {

/// A screen rectangle in pixels, origin at the lower left (the UI's world).
struct ScreenBox {
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();

  bool empty() const { return x1 < x0 || y1 < y0; }
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  void Add(float x, float y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  /// Shares more than a sliver (`margin` pixels) with `o`.
  bool Overlaps(const ScreenBox& o, float margin = 1.0f) const {
    return !empty() && !o.empty() && x0 + margin < o.x1 && o.x0 + margin < x1 && y0 + margin < o.y1 &&
           o.y0 + margin < y1;
  }
  bool Inside(float width, float height) const { return x0 >= 0.0f && y0 >= 0.0f && x1 <= width && y1 <= height; }

  /// The box around world bounds as `camera` sees them.
  static ScreenBox Of(const platform::Camera& camera, const platform::Bounds& b) {
    ScreenBox box;
    const platform::Vec3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 8; ++i) {
      const platform::Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
      const platform::Vec3 p = camera.WorldToScreenPoint(corner);
      box.Add(p.x, static_cast<float>(platform::Screen::height()) - p.y);
    }
    return box;
  }
  /// The same for an upright thing standing in the bounds (a character): its silhouette as a
  /// card facing the camera, not the box's corners, whose depth would stretch it on screen.
  static ScreenBox Upright(const platform::Camera& camera, const platform::Bounds& b) {
    ScreenBox box;
    platform::Vec3 right = camera.transform().right();
    right.y = 0.0f;
    right = glm::normalize(right) * std::max(b.extents.x, b.extents.z);
    for (int i = 0; i < 4; ++i) {
      const platform::Vec3 corner =
          b.center + ((i & 1) ? right : -right) + platform::Vec3(0.0f, (i & 2) ? b.extents.y : -b.extents.y, 0.0f);
      const platform::Vec3 p = camera.WorldToScreenPoint(corner);
      box.Add(p.x, static_cast<float>(platform::Screen::height()) - p.y);
    }
    return box;
  }
  static ScreenBox Of(const platform::RectTransform& r) {
    ScreenBox box;
    for (const platform::Vec3& c : r.worldCorners()) box.Add(c.x, c.y);
    return box;
  }
};

}  // namespace support
