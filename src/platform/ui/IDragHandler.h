#pragma once
#include "platform/ui/PointerEventData.h"

namespace platform {

/// Implemented by components that want to know when the dragged pointer moved.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  /// Called each frame the dragging pointer moves.
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace platform
