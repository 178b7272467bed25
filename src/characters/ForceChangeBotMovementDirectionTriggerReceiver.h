#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class Bot;

/// On a bot's collider: by the volume's chance, forces the bot to steer to one side for good.
class ForceChangeBotMovementDirectionTriggerReceiver : public platform::Component {
 public:
  platform::Ref<Bot> m_Bot;

  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
