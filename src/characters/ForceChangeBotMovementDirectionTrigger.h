#pragma once
#include "platform/core/Component.h"

namespace game {

/// A volume that, by chance, makes an entering bot steer hard to one side for good.
class ForceChangeBotMovementDirectionTrigger : public platform::Component {
 public:
  float m_Chance = 0.1f;
};

}  // namespace game
