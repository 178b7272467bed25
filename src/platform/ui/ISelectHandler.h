#pragma once

namespace platform {

/// Implemented by components that can be selected (an input field being edited): a press on
/// them selects them, a press anywhere else deselects them.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  /// Called when the event system makes this object the selected one, and when it stops being it.
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
};

}  // namespace platform
