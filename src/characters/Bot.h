#pragma once
#include <vector>

#include "characters/BotProfile.h"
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
  platform::Ref<BotControlPoint> m_PreviousControlPoint;  // the one it came from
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
  /// This bot's way of racing, taken from its roster record when the race starts.
  BotProfile m_Profile;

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
  void ChooseNextControlPoint(BotControlPoint& from);
  void Steer(const platform::Vec3& here);
  void WatchProgress(const platform::Vec3& here, float dt);
  void Stumble();

  float m_JumpDelay = -1.0f;  // a jump zone's jump still to come, seconds
  float m_ReactLeft = 0.0f;   // still heading on before turning for the new aim
  platform::Vec3 m_NextAim{0.0f};
  float m_StumbleLeft = 0.0f;  // a non-ragdoll bot's stumble: standing, seconds
  platform::Vec3 m_ProgressAt{0.0f};
  float m_NoProgress = 0.0f;  // seconds without getting anywhere
  int m_Replans = 0;          // re-plans since the bot last got somewhere
};

}  // namespace game
