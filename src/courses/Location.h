#pragma once
#include <vector>

#include "courses/BotControlPointsCollection.h"
#include "courses/CapturedPoses.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Aabb.h"

namespace platform {
class GameObject;
class NavMeshSurface;
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

class Doors;
class FallingHexagon;
class HexagonPaths;
class Location003;
class RespawnPoint;
class RigidbodysVolley;

/// One course: its id and root, where competitors start and come back, where bots head
/// first, and the obstacles put back into a fresh, re-drawn state before every later stage.
class Location : public platform::Component {
 public:
  int m_LocationId = 0;
  platform::Ref<platform::GameObject> m_RootGameObject;
  std::vector<platform::Ref<platform::Transform>> m_SpawnPoints;
  std::vector<platform::Ref<RespawnPoint>> m_ReSpawnPoints;
  std::vector<BotControlPointsCollection> m_BotInitialControlPoints;
  std::vector<platform::Ref<RigidbodysVolley>> m_RigidbodysVolleys;
  std::vector<platform::Ref<platform::Rigidbody>> m_Rigidbodys;
  std::vector<platform::Ref<FallingHexagon>> m_FallingHexagons;
  std::vector<platform::Ref<HexagonPaths>> m_HexagonPaths;
  std::vector<platform::Ref<Doors>> m_Doors;
  platform::Ref<Location003> m_Location003;
  /// The course's navigation surface: rebuilt after every door draw, so that hard doors
  /// block it and pushable ones do not (bots and the autopilot then route through open doors).
  platform::Ref<platform::NavMeshSurface> m_NavmeshSurface;
  bool m_IsInitialized = false;

  void Awake() override { Init(); }
  /// Whether a racer there is still on the course: within the box around everything the
  /// course is made of (its colliders, spawn and respawn points, as they were at the start),
  /// grown by a margin wider than any jump or tumble carries. A course with nothing in it
  /// holds every position.
  bool IsInBounds(const platform::Vec3& position) const;
  const platform::Aabb& bounds() const { return m_Bounds; }
  /// Captures the start poses and prepares volleys and door walls once; later calls do nothing.
  void Init();
  /// Re-arms the course for a new stage. Random draws come in a fixed order: door walls,
  /// then hexagon paths, then platforms.
  void ResetLocation();

 private:
  void MeasureBounds();

  CapturedPoses m_RigidbodysPoses;
  platform::Aabb m_Bounds;
  bool m_HasBounds = false;
};

}  // namespace game
