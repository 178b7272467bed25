#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace platform {

/// Children in a row, left to right in sibling order.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace platform
