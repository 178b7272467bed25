#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

class RectTransform;

/// Places the active children of its object (in sibling order) inside its rectangle. The
/// canvas lays out every frame; Apply() lays out at once.
class LayoutGroup : public Component {
 public:
  /// Insets from the rectangle's edges, canvas units.
  RectOffset padding;
  /// Where the block of children sits when it is smaller than the rectangle.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Lays the children out now instead of at the next canvas layout.
  void Apply();

 protected:
  /// Lays out `children` (active, with rectangles) inside `inner` (this element's local
  /// units, y up, padding removed).
  virtual void Arrange(const std::vector<RectTransform*>& children, float innerWidth, float innerHeight) = 0;

  /// Puts a child at `x` from the inner left edge and `y` down from the inner top edge with
  /// this size, anchored to the top-left corner (its pivot is kept).
  void Place(RectTransform& child, float x, float y, float width, float height) const;
};

}  // namespace platform
