#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

/// A volume that raises a scene-wired event list whenever a receiver enters it.
class InteractionTrigger : public platform::Component {
 public:
  platform::Event<> onTriggerEnter;

  void Enter() { onTriggerEnter.Invoke(); }
};

}  // namespace game
