#pragma once
#include <memory>

#include "platform/ui/Graphic.h"

namespace platform {

class RenderTexture;

/// Shows a render texture (the menu's 3D character preview) stretched over its rectangle.
class RawImage : public Graphic {
 public:
  /// The render texture shown (shared; null draws nothing).
  std::shared_ptr<RenderTexture> texture;

  /// Not a raycast target: taps go through it.
  RawImage() { raycastTarget = false; }
  void Populate(UIMesh& mesh, const Vec4& colour) const override;
};

}  // namespace platform
