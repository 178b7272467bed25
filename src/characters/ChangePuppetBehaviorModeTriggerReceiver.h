#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class Player;

/// On a character: switches its ragdoll's normal mode on entering and leaving mode zones.
class ChangePuppetBehaviorModeTriggerReceiver : public platform::Component {
 public:
  platform::Ref<Player> m_Player;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace game
