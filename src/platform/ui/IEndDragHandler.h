#pragma once
#include "platform/ui/PointerEventData.h"

namespace platform {

/// Implemented by components that want to know when the dragged pointer was released.
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  /// Called once when the dragging pointer is released.
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace platform
