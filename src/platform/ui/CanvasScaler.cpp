/*
 * Blends the width and height scales as logarithms: halfway between 2 and 0.5 is 1, where a plain
 * average gives 1.25.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

namespace platform {

float CanvasScaler::ScaleFor(const Vec2& screen) const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(LerpUnclamped(logW, logH, Clamp01(matchWidthOrHeight)));
}

}  // namespace platform
