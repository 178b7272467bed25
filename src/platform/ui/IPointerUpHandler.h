#pragma once
#include "platform/ui/PointerEventData.h"

namespace platform {

/// Implemented by components that want to know when the pointer that went down on this element was released (wherever
/// it is now).
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  /// Called once per press, at its release.
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace platform
