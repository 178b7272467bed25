#pragma once
#include "platform/ui/PointerEventData.h"

namespace platform {

/// Implemented by components that want to know when the press moved past the drag threshold.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  /// Called once when the press has moved past the drag threshold.
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

}  // namespace platform
