#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class RagdollImpulseManager;

/// On every body part that impact colliders may hit: which character's hit timer counts.
class ImpulseColliderReceiver : public platform::Component {
 public:
  platform::Ref<RagdollImpulseManager> m_Manager;
};

}  // namespace game
