#pragma once
#include "platform/ui/LayoutGroup.h"

namespace platform {

/// A row or a column of children, `spacing` apart. Children keep their own size unless the
/// group controls it: along the row the controlled children share the length equally,
/// across it they fill the rectangle.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  /// Gap between children, canvas units.
  float spacing = 0.0f;
  /// Whether the group sets its children's width and height (see above).
  bool childControlWidth = false;
  bool childControlHeight = false;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_Vertical(vertical) {}
  void Arrange(const std::vector<RectTransform*>& children, float innerWidth, float innerHeight) override;

 private:
  bool m_Vertical;
};

}  // namespace platform
