#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace platform {

/// Children in a column, top to bottom in sibling order.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  /// Lays its children out top to bottom.
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace platform
