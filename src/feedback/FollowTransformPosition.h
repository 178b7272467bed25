#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Transform;
}

namespace game {

/// Keeps its object at another object's world position (rotation and scale untouched).
class FollowTransformPosition : public platform::Component {
 public:
  platform::Ref<platform::Transform> m_Target;

  void LateUpdate() override;
};

}  // namespace game
