#include "platform/character/CharacterMovementController.h"

#include <algorithm>
#include <cmath>

#include "platform/character/CharacterInput.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {
constexpr float kProbeLift = 0.05f;        // the ground probe starts this far above the feet sphere
constexpr float kProbeShrink = 0.9f;       // probe radius relative to the capsule's
constexpr float kGroundTolerance = 0.08f;  // gap under the feet still counted as standing
constexpr float kMaxSnapSpeed = 3.0f;      // m/s pulled down to close that gap

Vec3 Planar(const Vec3& v) { return Vec3(v.x, 0.0f, v.z); }

bool Finite(float v) { return std::isfinite(v); }

// Probes run every step: the world as of the last step is good enough, and skipping the
// transform sync keeps many characters cheap.
PhysicsWorld::QueryOptions Probe(const Rigidbody* own) { return PhysicsWorld::QueryOptions{false, own, false}; }
}  // namespace

void CharacterMovementController::Awake() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) rb = gameObject().AddComponent<Rigidbody>();
  m_Body = rb;
  CapsuleCollider* capsule = GetComponent<CapsuleCollider>();
  if (!capsule) {
    capsule = gameObject().AddComponent<CapsuleCollider>(Vec3(0.0f, m_CapsuleHeight * 0.5f, 0.0f), m_CapsuleRadius,
                                                         m_CapsuleHeight, 1);
  } else {
    m_CapsuleRadius = capsule->radius();
    m_CapsuleHeight = capsule->height();
    // A capsule that does not stand on the origin: probe from where its bottom really is.
    m_FeetOffset = capsule->center().y - std::max(m_CapsuleHeight * 0.5f, m_CapsuleRadius);
  }
  m_Capsule = capsule;
  // Friction would fight the velocity we set; gravity is applied here so that standing on
  // a slope does not creep.
  capsule->SetFriction(0.0f);
  rb->SetIsKinematic(false);
  rb->SetConstraints(kFreezeRotation);
  rb->SetUseGravity(false);
  rb->SetSleepingAllowed(false);
  rb->SetDrag(0.0f);
  rb->SetAngularDrag(0.0f);
  rb->SetContinuousCollision(true);  // a long fall must not pass through a thin floor
}

void CharacterMovementController::SetDrivingEnabled(bool enabled) {
  m_DrivingEnabled = enabled;
  if (!enabled) m_JumpBuffer = 0.0f;
}

void CharacterMovementController::Teleport(const Vec3& position, const Quat& rotation) {
  // The character starts afresh there: whatever the capsule did meanwhile (it may have
  // been falling while the body lay elsewhere) is not carried over.
  if (Rigidbody* rb = m_Body.Get()) {
    rb->Teleport(position, rotation);
    rb->SetVelocity(Vec3(0.0f));
    rb->SetAngularVelocity(Vec3(0.0f));
  } else {
    transform().SetPositionAndRotation(position, rotation);
  }
  m_External = m_ExternalApplied = m_PlanarVelocity = Vec3(0.0f);
  m_Grounded = false;
  m_GroundBody = nullptr;
}

void CharacterMovementController::AddExternalVelocity(const Vec3& velocity) {
  if (!Finite(velocity.x) || !Finite(velocity.y) || !Finite(velocity.z)) return;
  m_External += Planar(velocity);
  if (velocity.y != 0.0f)
    if (Rigidbody* rb = m_Body.Get()) rb->SetVelocity(rb->velocity() + Vec3(0.0f, velocity.y, 0.0f));
  if (velocity.y > 0.0f) {
    m_NoGroundTime = 0.2f;
    m_Grounded = false;
  }
}

void CharacterMovementController::Update() {
  CharacterInput* input = GetComponent<CharacterInput>();
  if (!input) {
    m_Move = Vec2(0.0f);
    return;
  }
  Vec2 move(input->Horizontal(), input->Vertical());
  if (!Finite(move.x) || !Finite(move.y)) move = Vec2(0.0f);
  const float len = glm::length(move);
  m_Move = len > 1.0f ? move / len : move;
  if (input->ConsumeJump() && m_DrivingEnabled) m_JumpBuffer = m_JumpBufferSeconds;
}

float CharacterMovementController::Gravity() const {
  return glm::length(scene().engine().Service<PhysicsWorld>().gravity());
}

Vec3 CharacterMovementController::DesiredVelocity() const {
  Vec3 forward = kForward, right = kRight;
  if (const Transform* cam = m_Camera.Get()) {
    Vec3 f = Planar(cam->forward());
    // Looking straight down: the camera's up is the direction "ahead" on screen.
    if (glm::dot(f, f) < 1e-6f) f = Planar(cam->up());
    if (glm::dot(f, f) > 1e-6f) {
      forward = glm::normalize(f);
      right = glm::cross(kUp, forward);
    }
  }
  return (right * m_Move.x + forward * m_Move.y) * m_Speed;
}

void CharacterMovementController::ProbeGround() {
  m_Grounded = false;
  m_GroundBody = nullptr;
  m_GroundNormal = kUp;
  if (m_NoGroundTime > 0.0f) return;
  const float minUp = std::cos(glm::radians(m_SlopeLimit));
  if (GroundFromContacts(minUp)) return;
  Rigidbody* rb = m_Body.Get();
  const float r = m_CapsuleRadius;
  const Vec3 origin = rb->position() + kUp * (m_FeetOffset + r + kProbeLift);
  // Probe travel while the capsule rests on ground of normal n: more on a slope, where the
  // feet sphere touches off to the side.
  auto rest = [&](float ny) { return kProbeLift + r * (1.0f - kProbeShrink) / std::max(ny, 0.1f); };
  RaycastHit hit;
  PhysicsWorld& world = scene().engine().Service<PhysicsWorld>();
  if (!world.SphereCast(origin, r * kProbeShrink, -kUp, rest(minUp) + kGroundTolerance + 0.1f, m_GroundLayerMask, hit,
                        Probe(rb)))
    return;
  if (hit.normal.y < minUp || hit.distance > rest(hit.normal.y) + kGroundTolerance) return;
  m_Grounded = true;
  m_GroundNormal = hit.normal;
  m_GroundPoint = hit.point;
  m_GroundDistance = hit.distance - rest(hit.normal.y);
  m_GroundBody = hit.rigidbody;
}

// Standing on something: the capsule's own contact from the last step tells as much as the
// probe would (ground under the feet, its slope, what it belongs to, the gap left), for
// nothing. It was found before the step moved the body, so it counts while it is still under
// the feet sphere where that sphere can stand, with the gap the motion since has opened. The
// probe runs only without one, to find ground a little below.
bool CharacterMovementController::GroundFromContacts(float minUp) {
  Rigidbody* rb = m_Body.Get();
  rb->GetContacts(m_Contacts);
  m_ContactsFresh = true;
  const Vec3 feet = rb->position() + kUp * (m_FeetOffset + m_CapsuleRadius);
  const float reach = m_CapsuleRadius * std::sqrt(std::max(0.0f, 1.0f - minUp * minUp));
  const Vec3 v = rb->velocity();
  const float dt = Time::fixedDeltaTime();
  const Rigidbody::Contact* best = nullptr;
  float bestGap = 0.0f;
  for (const Rigidbody::Contact& c : m_Contacts) {
    const GameObject& owner = c.rigidbody ? c.rigidbody->gameObject() : c.collider->gameObject();
    if (!(m_GroundLayerMask & (1u << (owner.layer() & 31)))) continue;
    if (c.point.normal.y < minUp) continue;
    const Vec3 off = Planar(c.point.point - feet);
    if (glm::dot(off, off) > reach * reach) continue;
    const Vec3 ground = c.rigidbody ? c.rigidbody->GetPointVelocity(c.point.point) : Vec3(0.0f);
    const float gap = c.point.separation + glm::dot(c.point.normal, v - ground) * dt;
    if (gap > kGroundTolerance) continue;
    if (!best || c.point.normal.y > best->point.normal.y) {
      best = &c;
      bestGap = gap;
    }
  }
  if (!best) return false;
  m_Grounded = true;
  m_GroundNormal = best->point.normal;
  m_GroundPoint = best->point.point;
  m_GroundDistance = bestGap;
  m_GroundBody = best->rigidbody;
  return true;
}

// Walls the capsule touched in the last step (too steep to stand on, static or kinematic:
// a body that moves when pushed is pushed instead) take the part of the wish that points
// into them, so a character pressed against a wall while steering sideways moves along it.
// In a corner the slides cancel out; steering there with nothing coming of it for a moment
// bounces the character back off the walls, and the slide then takes it round the corner.
Vec3 CharacterMovementController::SlideAlongWalls(const Vec3& desired, float minUp, float dt) {
  const float wish = glm::length(desired);
  if (wish < 1e-3f) {
    m_HeldTime = 0.0f;
    return desired;
  }
  if (!m_ContactsFresh) m_Body->GetContacts(m_Contacts);
  Vec3 slid = desired, pushedBack(0.0f);
  float along = 0.0f;  // the most of the wish that runs along one of the walls
  // Lower down is a kerb or a step, which is climbed, not slid along.
  const float wallFrom = m_Body->position().y + m_FeetOffset + m_StepHeight * 0.9f;
  auto slideOff = [&](const Vec3& n) {
    const float into = glm::dot(slid, n);
    if (into >= 0.0f) return false;
    slid -= n * into;
    return true;
  };
  for (const Rigidbody::Contact& c : m_Contacts) {
    if (c.collider && c.collider->isTrigger()) continue;
    if (c.rigidbody && !c.rigidbody->isKinematic()) continue;
    if (c.point.normal.y >= minUp || c.point.separation > 0.01f || c.point.point.y < wallFrom) continue;
    const Vec3 n = Planar(c.point.normal);
    const float len = glm::length(n);
    if (len < 0.3f) continue;  // a ceiling or an overhang, not a wall
    if (!slideOff(n / len)) continue;
    pushedBack += n / len;
    along = std::max(along, glm::length(desired - n / len * glm::dot(desired, n / len)));
  }
  if (m_BounceLeft > 0.0f) {
    m_BounceLeft -= dt;
    slideOff(m_BounceNormal);
  }
  const bool walled = glm::dot(pushedBack, pushedBack) > 1e-6f;
  const bool steering = along > 0.15f * wish;
  const bool stuck = glm::length(m_PlanarVelocity) < 0.25f * wish;
  // Held in a corner, the capsule jitters off and on its walls: a free step only wears the
  // time held down, it does not start it again.
  m_HeldTime = walled && steering && stuck ? m_HeldTime + dt : std::max(0.0f, m_HeldTime - 0.5f * dt);
  // (Only a good pace counts: jitter in a corner says nothing of the way in.)
  const float pace = glm::length(m_PlanarVelocity);
  if (pace > 0.35f * wish) m_MovedDirection = m_PlanarVelocity / pace;
  if (m_HeldTime > m_HeldBounceSeconds) {
    m_HeldTime = 0.0f;
    // Straight back off the wall it slid along into the corner (square to the way it was
    // going), from where the slide takes it round the corner's other wall.
    const Vec3 ahead = desired / wish;
    Vec3 back = ahead - m_MovedDirection * glm::dot(ahead, m_MovedDirection);
    if (glm::length(back) < 0.2f) back = ahead;
    m_BounceNormal = -glm::normalize(back);
    m_BounceLeft = 0.3f;
    AddExternalVelocity(m_BounceNormal * m_HeldBounceSpeed);
    slideOff(m_BounceNormal);
  }
  return slid;
}

bool CharacterMovementController::StepAhead(const Vec3& direction) const {
  PhysicsWorld& world = scene().engine().Service<PhysicsWorld>();
  Rigidbody* rb = m_Body.Get();
  const Vec3 feet = rb->position() + kUp * m_FeetOffset;
  const float reach = m_CapsuleRadius + 0.15f;
  RaycastHit hit;
  // Something low ahead that is too steep to walk on…
  if (!world.Raycast(feet + kUp * 0.05f, direction, reach, m_GroundLayerMask, hit, Probe(rb))) return false;
  if (hit.normal.y >= std::cos(glm::radians(m_SlopeLimit))) return false;
  // …free above the step height…
  const Vec3 high = feet + kUp * (m_StepHeight + 0.05f);
  if (world.Raycast(high, direction, reach + 0.1f, m_GroundLayerMask, hit, Probe(rb))) return false;
  // …and a walkable top to land on.
  if (!world.Raycast(high + direction * reach, -kUp, m_StepHeight + 0.05f, m_GroundLayerMask, hit, Probe(rb)))
    return false;
  return hit.normal.y >= std::cos(glm::radians(m_SlopeLimit));
}

void CharacterMovementController::FixedUpdate() {
  Rigidbody* rb = m_Body.Get();
  if (!rb || rb->isKinematic() || !rb->isActiveAndEnabled()) return;
  const float dt = Time::fixedDeltaTime();
  m_NoGroundTime = std::max(0.0f, m_NoGroundTime - dt);
  m_ContactsFresh = false;
  ProbeGround();
  m_SinceGrounded = m_Grounded ? 0.0f : m_SinceGrounded + dt;

  const Vec3 v = rb->velocity();
  Vec3 platform(0.0f), platformSpin(0.0f);
  // Only ground the course moves (kinematic) carries the character. A loose body's motion is
  // partly this character's own push: copied back each step, it feeds on itself, and a door
  // tipping underfoot flung the racers on it tens of metres up.
  Rigidbody* ground = m_GroundBody.Get();
  if (ground && ground->isKinematic()) {
    platform = ground->GetPointVelocity(m_GroundPoint);
    platformSpin = ground->angularVelocity();
  }
  const Vec3 platformPlanar = Planar(platform);
  m_PlanarVelocity = Planar(v) - platformPlanar;

  // Horizontal: the driven part accelerates towards the wish, pushes fade on their own.
  const Vec3 wish = m_DrivingEnabled ? DesiredVelocity() : Vec3(0.0f);
  const Vec3 desired = SlideAlongWalls(wish, std::cos(glm::radians(m_SlopeLimit)), dt);
  // The push part is taken out as it was last applied (a new push is not in the velocity yet).
  Vec3 own = m_PlanarVelocity - m_ExternalApplied;
  own = MoveTowards(own, desired, (m_Grounded ? m_GroundAcceleration : m_AirAcceleration) * dt);
  m_External *= std::exp(-(m_Grounded ? m_ExternalDamping : m_ExternalDamping / 3.0f) * dt);
  if (glm::dot(m_External, m_External) < 1e-4f) m_External = Vec3(0.0f);
  m_ExternalApplied = m_External;
  const Vec3 planar = own + m_External + platformPlanar;

  // Vertical.
  const float g = Gravity();
  float vy = v.y;
  bool jumped = false;
  if (m_JumpBuffer > 0.0f) {
    m_JumpBuffer -= dt;
    const bool onGround = m_Grounded || m_SinceGrounded <= m_CoyoteSeconds;
    if (m_DrivingEnabled && onGround) {
      vy = std::sqrt(2.0f * g * m_JumpHeight) + std::max(platform.y, 0.0f);
      jumped = true;
      m_JumpBuffer = 0.0f;
      m_NoGroundTime = 0.2f;
      m_Grounded = false;
      m_SinceGrounded = 1e9f;  // no second jump from the coyote window
      onJumped.Invoke();
    }
  }
  if (!jumped) {
    if (m_Grounded) {
      // Along the ground plane, with the platform, closing any small gap below.
      const Vec3& n = m_GroundNormal;
      vy = -(n.x * (planar.x - platformPlanar.x) + n.z * (planar.z - platformPlanar.z)) / n.y + platform.y;
      if (m_GroundDistance > 0.005f) vy -= std::min(m_GroundDistance / dt, kMaxSnapSpeed);
    } else {
      vy -= g * dt;
    }
    if (m_DrivingEnabled && m_SinceGrounded < 0.2f && glm::dot(wish, wish) > 0.01f && StepAhead(glm::normalize(wish))) {
      vy = std::max(vy, std::sqrt(2.0f * g * (m_StepHeight + 0.1f)));
      m_NoGroundTime = 0.1f;
    }
  }
  rb->SetVelocity(planar + kUp * vy);

  // Facing: turn towards the wish; a spinning platform turns the character with it.
  Quat rotation = rb->rotation();
  const Quat start = rotation;
  if (m_DrivingEnabled && glm::dot(desired, desired) > 0.0025f)
    rotation = RotateTowards(rotation, LookRotation(glm::normalize(desired), kUp), m_TurnSpeed * dt);
  if (platformSpin.y != 0.0f) rotation = glm::angleAxis(platformSpin.y * dt, kUp) * rotation;
  if (rotation != start) rb->MoveRotation(rotation);
}

}  // namespace platform
