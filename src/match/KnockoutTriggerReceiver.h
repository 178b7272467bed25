#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class Player;

/// Sits on a character's collider and reports entering a volume marked with KnockoutTrigger.
class KnockoutTriggerReceiver : public platform::Component {
 public:
  platform::Ref<Player> m_Player;

  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
