#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

/// Scales a screen canvas so that layouts authored for a reference resolution hold on any
/// screen: the scale grows with the screen's width, its height, or a blend of the two.
class CanvasScaler : public Component {
 public:
  /// The portrait phone resolution the layouts are authored for.
  Vec2 referenceResolution{1080.0f, 1920.0f};
  /// 0 matches the width, 1 the height; values between blend the two (logarithmically, so
  /// 0.5 is the geometric mean of both scales).
  float matchWidthOrHeight = 0.0f;

  /// Canvas units per screen pixel are 1 / ScaleFor(screen).
  float ScaleFor(const Vec2& screenPixels) const;
};

}  // namespace platform
