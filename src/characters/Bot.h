#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/navigation/NavMeshHit.h"
#include "platform/navigation/NavMeshPath.h"

namespace platform {
class Transform;
}

namespace game {

class AICharacterInput;
class BotControlPoint;
class Player;

/// The brain of a computer-controlled competitor: aims at a random point of its control
/// point, asks the navigation mesh for a path every frame and steers to the next corner.
class Bot : public platform::Component {
 public:
  platform::Ref<Player> playerComponent;
  platform::Ref<AICharacterInput> characterInput;
  platform::Ref<platform::Transform> characterTransform;
  bool isGameStarted = false;
  bool isFinished = false;
  platform::Ref<BotControlPoint> currentControlPoint;
  bool isInJumpTrigger = false;
  float jumpInterval = 0.5f;
  float jumpTimer = 0.0f;
  platform::Ref<platform::Transform> pathTarget;
  float DistanceToWaypointThreshold = 0.16f;
  platform::NavMeshPath navMeshPath;
  std::vector<platform::Vec3> Waypoints;
  int NextWaypointIndex = 0;
  platform::Vec3 _direction{0.0f};
  platform::Vec2 _newMovement{0.0f};
  float distanceToTarget = 0.0f;
  platform::NavMeshHit playerPos_navMeshHit;
  platform::NavMeshHit path_navMeshHit;
  bool m_IsFallenToTheLowerLevel = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void StartGame();
  void UpdatePath();
  void OnJumpTriggerEnter();
  void OnJumpTriggerExit();
  void OnKnockoutTriggerEnter() { isGameStarted = false; }
  void Finish() { isFinished = true; }

 private:
  void RequestJump();
};

}  // namespace game
