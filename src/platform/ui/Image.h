#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Sprite;

/// A sprite or a plain coloured rectangle.
class Image : public Graphic {
 public:
  /// Stretched whole, nine-sliced by its border, or filled part way.
  enum class Type { Simple, Sliced, Filled };
  /// How a Filled image grows with its fill amount.
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Where a radial fill starts.
  enum class FillOrigin { Bottom, Right, Top, Left };

  /// Null draws a plain rectangle in `color`.
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  /// Sliced: the sprite's fixed border in sprite pixels (left, bottom, right, top); the
  /// corners keep their size and the middle stretches.
  Vec4 sliceBorder{0.0f};
  /// Simple: keep the sprite's aspect ratio inside the rectangle.
  bool preserveAspect = false;
  /// Sliced: scales the sprite's borders (2 gives borders half as wide in canvas units).
  float pixelsPerUnitMultiplier = 1.0f;
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = FillOrigin::Top;
  /// Filled: fraction shown, 0 to 1.
  float fillAmount = 1.0f;
  bool fillClockwise = true;

  void Populate(UIMesh& mesh, const Vec4& colour) const override;

 private:
  void PopulateSimple(UIMesh& mesh, const Vec4& colour) const;
  void PopulateSliced(UIMesh& mesh, const Vec4& colour) const;
  void PopulateFilled(UIMesh& mesh, const Vec4& colour) const;
};

}  // namespace platform
