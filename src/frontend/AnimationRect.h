#pragma once
#include <string>

#include "platform/core/Object.h"

namespace game {

class RectTransformLerp;

/// A labelled reference to one pose of one panel; no game logic reads it.
struct AnimationRect {
  platform::Ref<RectTransformLerp> rect;
  int positionIndex = 0;

  /// "null" without a panel, else the panel object's name, ":" and the index ("Shop:2").
  std::string name() const;
};

}  // namespace game
