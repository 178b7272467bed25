#pragma once
#include <vector>

#include "courses/BotControlPointsCollection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

class RespawnPoint;

/// One course: its id and root, where competitors start and come back, where bots head
/// first, and the loose bodies put back before every later stage.
class Location : public platform::Component {
 public:
  int m_LocationId = 0;
  platform::Ref<platform::GameObject> m_RootGameObject;
  std::vector<platform::Ref<platform::Transform>> m_SpawnPoints;
  std::vector<platform::Ref<RespawnPoint>> m_ReSpawnPoints;
  std::vector<BotControlPointsCollection> m_BotInitialControlPoints;
  std::vector<platform::Ref<platform::Rigidbody>> m_Rigidbodys;
  bool m_IsInitialized = false;

  void Awake() override { Init(); }
  /// Captures the start poses once; later calls do nothing.
  void Init();
  /// Puts the course back into its starting state for a new stage.
  void ResetLocation();

 private:
  std::vector<platform::Vec3> m_RigidbodysPositions;
  std::vector<platform::Quat> m_RigidbodysRotations;
};

}  // namespace game
