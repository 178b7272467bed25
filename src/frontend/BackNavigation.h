#pragma once
#include <functional>

#include "platform/core/Component.h"

namespace game {

/// Something Escape (a phone's back button) can act on: an overlay it closes, a screen it
/// leaves. The open one with the highest priority acts; the others wait their turn.
class BackHandler : public platform::Component {
 public:
  int priority = 0;
  std::function<bool()> isOpen;
  std::function<void()> back;
};

/// Turns each Escape press into one step back, so every screen has a way out.
class BackNavigation : public platform::Component {
 public:
  void Update() override;
  /// One step back now; false when nothing was open.
  bool Back();
};

}  // namespace game
