#include "characters/Bot.h"

#include "characters/AICharacterInput.h"
#include "characters/BotControlPoint.h"
#include "characters/Player.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMesh.h"
#include "platform/ragdoll/Muscle.h"

namespace game {

namespace {
constexpr float kNoProgressSeconds = 3.0f;  // this long within a metre: re-plan or nudge
constexpr float kProgressDistance = 1.0f;
constexpr float kNudgeAfterReplanSeconds = 1.2f;
constexpr float kStumbleSeconds = 0.7f;  // a bot without a ragdoll stops this long
}  // namespace

void Bot::Awake() {
  platform::GameObject* target = scene().CreateObject(gameObject().name + " TARGET");
  pathTarget = &target->transform();
}

void Bot::OnDestroy() {
  if (platform::Transform* t = pathTarget.Get()) scene().Destroy(&t->gameObject());
}

void Bot::StartGame() {
  isGameStarted = true;
  if (Player* p = playerComponent.Get()) m_Profile = p->m_CurrentPlayerInfo.m_Profile;
  if (AICharacterInput* input = characterInput.Get()) input->clampVerticalMovement = m_Profile.m_TopSpeed;
  if (platform::Transform* self = characterTransform.Get()) m_ProgressAt = self->position();
  UpdatePath();
}

void Bot::UpdatePath() {
  BotControlPoint* cp = currentControlPoint.Get();
  platform::Transform* target = pathTarget.Get();
  m_ReactLeft = 0.0f;
  if (cp && target) target->SetPosition(cp->GetRandomPositionBetweenPoints());
}

void Bot::RequestJump() {
  if (AICharacterInput* input = characterInput.Get()) input->isJumpKeyPressed = true;
}

void Bot::OnJumpTriggerEnter() {
  if (isInJumpTrigger) return;
  isInJumpTrigger = true;
  jumpTimer = 0.0f;
  // A bot's timing is off by up to its jump error: the zone's first jump comes that late.
  const float late =
      m_Profile.m_JumpTimingError > 0.0f ? platform::Random::Range(0.0f, m_Profile.m_JumpTimingError) : 0.0f;
  if (late > 0.0f)
    m_JumpDelay = late;
  else
    RequestJump();
}

void Bot::OnJumpTriggerExit() {
  jumpTimer = 0.0f;
  isInJumpTrigger = false;
}

void Bot::ChooseNextControlPoint(BotControlPoint& from) {
  // A risky line ignores what the course closed (a hard door): the bot finds out there.
  const bool risky = from.m_ReturnOnlyEnabledControlPoints && m_Profile.m_RiskyLineChance > 0.0f &&
                     platform::Random::Value() < m_Profile.m_RiskyLineChance;
  BotControlPoint* next =
      risky ? BotControlPoint::ChooseRandom(from.nextControlPoints, false, from.m_BotControlPointsFiltered)
            : from.GetRandomNextControlPoint();
  if (!next) return;
  m_PreviousControlPoint = &from;
  currentControlPoint = next;
  const platform::Vec3 aim = next->GetRandomPositionBetweenPoints();
  if (m_Profile.m_ReactionSeconds > 0.0f) {
    m_NextAim = aim;
    m_ReactLeft = m_Profile.m_ReactionSeconds;
  } else if (platform::Transform* target = pathTarget.Get()) {
    target->SetPosition(aim);
  }
}

void Bot::Stumble() {
  Player* p = playerComponent.Get();
  platform::GameObject* part = p ? p->m_PodiumRagdollImpulseTarget.Get() : nullptr;
  platform::Muscle* muscle = part ? part->GetComponent<platform::Muscle>() : nullptr;
  if (muscle && p->currentRagdollState == PuppetState::Puppet) {
    // Tripping forward over its own feet.
    const platform::Vec3 ahead = characterTransform ? characterTransform->forward() : platform::kForward;
    muscle->Hit(60.0f, ahead * 30.0f, part->transform().position());
    return;
  }
  m_StumbleLeft = kStumbleSeconds;
}

// A bot that has not got anywhere for a while (held by a door it was not meant to take, a
// post, another bot) first aims again from where it came, then is given a hop to the side.
void Bot::WatchProgress(const platform::Vec3& here, float dt) {
  if (glm::distance(here, m_ProgressAt) > kProgressDistance) {
    m_ProgressAt = here;
    m_NoProgress = 0.0f;
    m_Replans = 0;
    return;
  }
  m_NoProgress += dt;
  // A new aim after a while; if that does not free it soon, the hop.
  if (m_NoProgress < (m_Replans % 2 == 0 ? kNoProgressSeconds : kNudgeAfterReplanSeconds)) return;
  m_NoProgress = 0.0f;
  ++m_Replans;
  BotControlPoint* from = m_PreviousControlPoint.Get();
  if (m_Replans % 2 == 1) {
    if (!from) from = currentControlPoint.Get();
    if (BotControlPoint* next = from ? from->GetRandomNextControlPoint() : nullptr) currentControlPoint = next;
    UpdatePath();
    return;
  }
  RequestJump();
  Player* p = playerComponent.Get();
  if (platform::CharacterMovementController* c = p ? p->movementController.Get() : nullptr) {
    const float side = platform::Random::Value() < 0.5f ? -1.0f : 1.0f;
    c->AddExternalVelocity(platform::Vec3(side * 3.0f, 0.0f, -1.5f));
  }
  UpdatePath();
}

void Bot::Steer(const platform::Vec3& here) {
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
}

void Bot::Update() {
  _newMovement = platform::Vec2(0.0f);
  if (!isGameStarted || isFinished) return;
  const float dt = platform::Time::deltaTime();

  if (m_JumpDelay >= 0.0f) {
    m_JumpDelay -= dt;
    if (m_JumpDelay < 0.0f) RequestJump();
  }
  if (isInJumpTrigger) {
    jumpTimer += dt;
    if (jumpTimer > jumpInterval) {
      jumpTimer = 0.0f;
      RequestJump();
    }
  }

  platform::Transform* self = characterTransform.Get();
  platform::Transform* target = pathTarget.Get();
  if (!self || !target) return;
  WatchProgress(self->position(), dt);
  if (m_Profile.m_StumbleChance > 0.0f && platform::Random::Value() < m_Profile.m_StumbleChance * dt) Stumble();
  if (m_StumbleLeft > 0.0f) {
    m_StumbleLeft -= dt;
    return;
  }
  // Still heading on the old way before turning for the new aim.
  if (m_ReactLeft > 0.0f) {
    m_ReactLeft -= dt;
    _newMovement = platform::Vec2(_direction.x, _direction.z);
    if (m_ReactLeft <= 0.0f) target->SetPosition(m_NextAim);
    return;
  }

  playerPos_navMeshHit = platform::NavMesh::SamplePosition(self->position(), 35.0f);
  path_navMeshHit = platform::NavMesh::SamplePosition(target->position(), 100.0f);
  const platform::Vec3 here = playerPos_navMeshHit.position;
  // Off the mesh there is no position to steer from: stand still rather than steer to NaN.
  if (glm::any(glm::isinf(here))) return;
  Steer(here);

  distanceToTarget = glm::distance(here, path_navMeshHit.position);
  // A bot never walks toward -Z (its forward input is clamped at 0), so an aim point it has
  // run past could never be reached and the bot would stand there for good: count it as
  // reached once it lies behind by more than the reach.
  const bool passed = path_navMeshHit.position.z < here.z - DistanceToWaypointThreshold;
  if (distanceToTarget <= DistanceToWaypointThreshold || passed) {
    BotControlPoint* cp = currentControlPoint.Get();
    if (!cp) return;
    if (cp->isFinish)
      isFinished = true;
    else
      ChooseNextControlPoint(*cp);
  }
}

}  // namespace game
