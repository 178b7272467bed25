#pragma once
#include "platform/core/Component.h"

namespace game {

/// Sets how far ahead of the camera shadows are drawn, for the whole scene, on creation.
class ShadowDistance : public platform::Component {
 public:
  float shadowDistance = 2000.0f;

  void Awake() override;
};

}  // namespace game
