#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace game {

class Player;

/// On a character: speed zones multiply its default speed while it is inside.
class SpeedTriggerReceiver : public platform::Component {
 public:
  platform::Ref<Player> m_Player;
  /// The human's character entered a speed zone (the whoosh).
  platform::Event<> onHumanSpedUp;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace game
