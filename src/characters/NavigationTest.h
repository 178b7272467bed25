#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavMeshPath.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

/// Development aid: walks an agent along the navigation mesh to a target, shows a marker
/// while the agent is on an off-mesh link and draws the path it follows, so hexagon paths
/// and door routes can be checked by eye. Back at a start point once it has arrived.
class NavigationTest : public platform::Component {
 public:
  platform::Ref<platform::Transform> agent;
  platform::Ref<platform::Transform> target;
  std::vector<platform::Vec3> starts;
  /// Shown above the agent while it crosses a link.
  platform::Ref<platform::GameObject> linkMarker;
  /// Thin pieces laid along the current path, one per corner-to-corner leg.
  std::vector<platform::Ref<platform::GameObject>> pathPieces;
  float speed = 6.0f;

  void Update() override;
  bool OnLink() const { return m_OnLink; }

 private:
  void DrawPath();
  platform::NavMeshPath m_Path;
  size_t m_NextStart = 0;
  bool m_OnLink = false;
  platform::Vec3 m_LinkEnd{0.0f};
};

}  // namespace game
