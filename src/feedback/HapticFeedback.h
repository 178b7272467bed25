#pragma once
#include "platform/core/Component.h"

namespace game {

class GameManager;

/// A short rumble when the human is knocked out and a longer one at the finish, while the
/// player's vibration setting is on.
class HapticFeedback : public platform::Component {
 public:
  float knockoutStrength = 0.6f;
  int knockoutMilliseconds = 120;
  float finishStrength = 0.9f;
  int finishMilliseconds = 250;

  void Listen(GameManager& gm);
};

}  // namespace game
