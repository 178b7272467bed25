#include "characters/Bot.h"

#include "characters/AICharacterInput.h"
#include "characters/BotControlPoint.h"
#include "characters/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMesh.h"

namespace game {

void Bot::Awake() {
  platform::GameObject* target = scene().CreateObject(gameObject().name + " TARGET");
  pathTarget = &target->transform();
}

void Bot::OnDestroy() {
  if (platform::Transform* t = pathTarget.Get()) scene().Destroy(&t->gameObject());
}

void Bot::StartGame() {
  isGameStarted = true;
  UpdatePath();
}

void Bot::UpdatePath() {
  BotControlPoint* cp = currentControlPoint.Get();
  platform::Transform* target = pathTarget.Get();
  if (cp && target) target->SetPosition(cp->GetRandomPositionBetweenPoints());
}

void Bot::RequestJump() {
  if (AICharacterInput* input = characterInput.Get()) input->isJumpKeyPressed = true;
}

void Bot::OnJumpTriggerEnter() {
  if (isInJumpTrigger) return;
  isInJumpTrigger = true;
  RequestJump();
  jumpTimer = 0.0f;
}

void Bot::OnJumpTriggerExit() {
  jumpTimer = 0.0f;
  isInJumpTrigger = false;
}

void Bot::Update() {
  _newMovement = platform::Vec2(0.0f);
  if (!isGameStarted || isFinished) return;

  if (isInJumpTrigger) {
    jumpTimer += platform::Time::deltaTime();
    if (jumpTimer > jumpInterval) {
      jumpTimer = 0.0f;
      RequestJump();
    }
  }

  platform::Transform* self = characterTransform.Get();
  platform::Transform* target = pathTarget.Get();
  if (!self || !target) return;
  playerPos_navMeshHit = platform::NavMesh::SamplePosition(self->position(), 35.0f);
  path_navMeshHit = platform::NavMesh::SamplePosition(target->position(), 100.0f);
  const platform::Vec3 here = playerPos_navMeshHit.position;
  // Off the mesh there is no position to steer from: stand still rather than steer to NaN.
  if (glm::any(glm::isinf(here))) return;

  NextWaypointIndex = 0;
  platform::NavMesh::CalculatePath(here, path_navMeshHit.position, navMeshPath);
  Waypoints = navMeshPath.corners();
  if (Waypoints.size() > 1) NextWaypointIndex = 1;

  if (!Waypoints.empty() && NextWaypointIndex >= 0 &&
      glm::distance(here, Waypoints[static_cast<size_t>(NextWaypointIndex)]) <= DistanceToWaypointThreshold) {
    ++NextWaypointIndex;
    if (NextWaypointIndex >= static_cast<int>(Waypoints.size())) NextWaypointIndex = -1;
  }

  if (NextWaypointIndex <= 0) {
    _newMovement = platform::Vec2(0.0f);
  } else {
    const platform::Vec3 d = Waypoints[static_cast<size_t>(NextWaypointIndex)] - here;
    const float len = glm::length(d);
    _direction = len > 0.0f ? d / len : platform::Vec3(0.0f);
    _newMovement = platform::Vec2(_direction.x, _direction.z);
  }

  distanceToTarget = glm::distance(here, path_navMeshHit.position);
  // A bot never walks toward -Z (its forward input is clamped at 0), so an aim point it has
  // run past could never be reached and the bot would stand there for good: count it as
  // reached once it lies behind by more than the reach.
  const bool passed = path_navMeshHit.position.z < here.z - DistanceToWaypointThreshold;
  if (distanceToTarget <= DistanceToWaypointThreshold || passed) {
    BotControlPoint* cp = currentControlPoint.Get();
    if (!cp) return;
    if (cp->isFinish) {
      isFinished = true;
    } else if (BotControlPoint* next = cp->GetRandomNextControlPoint()) {
      currentControlPoint = next;
      target->SetPosition(next->GetRandomPositionBetweenPoints());
    }
  }
}

}  // namespace game
