#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Transform;
}

namespace game {

/// The marker over the human's character (or over the human's podium body).
class PlayerIndicator : public platform::Component {
 public:
  platform::Vec3 m_Offset{0.0f, 1.7f, 0.0f};
  platform::Vec3 m_Scale{1.0f};
  platform::Vec3 m_PodiumOffset{0.0f, 2.1f, 0.0f};
  platform::Vec3 m_PodiumScale{1.0f};
  platform::Ref<platform::Transform> m_PodiumPlayer;

  void LateUpdate() override;
};

}  // namespace game
