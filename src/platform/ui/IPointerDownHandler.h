#pragma once
#include "platform/ui/PointerEventData.h"

namespace platform {

/// Implemented by components that want to know when the pointer went down on this element.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  /// Called when a pointer goes down on this element (the top-most raycast target).
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace platform
