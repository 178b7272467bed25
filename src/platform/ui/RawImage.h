#pragma once
#include <memory>

#include "platform/ui/Graphic.h"

namespace platform {

class RenderTexture;

/// Shows a render texture (the menu's 3D character preview) stretched over its rectangle.
class RawImage : public Graphic {
 public:
  std::shared_ptr<RenderTexture> texture;

  RawImage() { raycastTarget = false; }
  void Populate(UIMesh& mesh, const Vec4& colour) const override;
};

}  // namespace platform
