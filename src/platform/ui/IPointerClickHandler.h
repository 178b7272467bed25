#pragma once
#include "platform/ui/PointerEventData.h"

namespace platform {

/// Implemented by components that want to know when a press and release on this element that did not turn into a drag.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  /// Called when a press is released on the element it went down on, without a drag.
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace platform
