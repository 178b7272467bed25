#pragma once
#include "platform/core/Component.h"

namespace game {

/// Spins an object about its local vertical axis at a constant rate.
class AutoRotate : public platform::Component {
 public:
  /// Current angle about the vertical axis, degrees.
  float y = 0.0f;
  /// Degrees per second.
  float speed = 2.0f;

  void Start() override;
  void Update() override;
};

}  // namespace game
