#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Rigidbody;
}

namespace game {

class Player;

/// A course object that can be put back to the pose it had when it was created.
class RespawnObject : public platform::Component {
 public:
  platform::Vec3 startPosition{0.0f};
  platform::Quat startRotation = platform::IdentityQuat();
  bool clearRigidbodyVelocity = true;
  /// When set, putting back is the character's business.
  platform::Ref<Player> player;

  void Awake() override;
  void Respawn();

 private:
  platform::Ref<platform::Rigidbody> m_Rigidbody;
};

}  // namespace game
