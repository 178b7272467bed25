#pragma once
#include "platform/core/Component.h"
#include "platform/ragdoll/PuppetBehaviour.h"

namespace game {

/// Marks a volume inside which characters' ragdolls simulate (around obstacles that hit).
class ChangePuppetBehaviorModeTrigger : public platform::Component {
 public:
  platform::NormalMode m_EnterMode = platform::NormalMode::Active;
  platform::NormalMode m_ExitMode = platform::NormalMode::Kinematic;
};

}  // namespace game
