#pragma once
#include <vector>

#include "courses/Vector3MaterialPair.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace platform {
class GameObject;
class NavMeshSurface;
class Transform;
}  // namespace platform

namespace game {

/// Random platforms: at every reset each platform takes a random size-and-material variant
/// and, by chance, a speed-up pad; the navigation is rebuilt for the new sizes.
class Location003 : public platform::Component {
 public:
  platform::Ref<platform::NavMeshSurface> m_NavmeshSurface;
  std::vector<Vector3MaterialPair> m_RandomScales;
  /// Each has a mesh renderer and a first child where a pad goes.
  std::vector<platform::Ref<platform::Transform>> m_Platforms;
  platform::Template m_SpeedUpTriggerPrefab;
  float m_SpeedUpTriggerSpawnChance = 0.5f;
  std::vector<platform::Ref<platform::GameObject>> m_CreatedSpeedUpTriggers;

  void RandomizePlatforms();
  void OnDisable() override { DestroyCreatedTriggers(); }

 private:
  void DestroyCreatedTriggers();
};

}  // namespace game
