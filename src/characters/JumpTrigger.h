#pragma once
#include "platform/core/Component.h"

namespace game {

/// Marks a trigger volume as a jump zone for bots.
class JumpTrigger : public platform::Component {};

}  // namespace game
