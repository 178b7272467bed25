#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class Bot;
class FellToTheLowerLevelTrigger;

/// On a bot's collider: the first lower-level volume entered gives the bot a control point there.
class FellToTheLowerLevelTriggerReceiver : public platform::Component {
 public:
  platform::Ref<Bot> m_Bot;
  platform::Ref<FellToTheLowerLevelTrigger> m_TriggerComponent;

  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
