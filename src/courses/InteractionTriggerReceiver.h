#pragma once
#include "platform/core/Component.h"

namespace game {

/// On an object that fires interaction triggers (a character): only a trigger on the entered
/// collider's own object counts, not one on its parents.
class InteractionTriggerReceiver : public platform::Component {
 public:
  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace game
