#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class Bot;
class JumpTrigger;

/// On a bot's collider: jumps on entering a jump zone and keeps jumping while inside.
class BotJumpTriggerReceiver : public platform::Component {
 public:
  platform::Ref<Bot> bot;
  /// The jump zone last entered; none when out.
  platform::Ref<platform::Collider> trigger;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 private:
  JumpTrigger* _jumpTrigger = nullptr;
};

}  // namespace game
