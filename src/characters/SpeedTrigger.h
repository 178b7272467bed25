#pragma once
#include "platform/core/Component.h"

namespace game {

/// Marks a volume that multiplies a character's movement speed while it is inside.
class SpeedTrigger : public platform::Component {
 public:
  float m_SpeedMultiplier = 2.0f;
};

}  // namespace game
