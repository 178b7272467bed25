#pragma once
#include <functional>

#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace game {

/// The fade of the nicknames at the start line and on the podium: 1.5 s in full white, then
/// `paint` gets alpha 1 − 2 × timer each frame while the timer, advanced twice a frame, is
/// below 0.5, so the names are gone in about a quarter second. Callers finish it off.
class NicknameFade {
 public:
  static platform::Routine Run(std::function<void(const platform::Vec4&)> paint);
};

}  // namespace game
