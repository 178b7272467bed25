#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace platform {

/// Children in a row, left to right in sibling order.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  /// Lays its children out left to right.
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace platform
