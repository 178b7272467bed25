/*
 * Puts a component interface over a Bullet body that is created with the component and lives as
 * long as it does, in a world or not. Property setters store the value and tell the world only
 * while the body is registered; velocities and forces go straight to the Bullet body. Moves write
 * the transform and the body together and record the transform's version. That version is the
 * shared state to keep right: pose and contact reads here, and the world's sync before a step,
 * compare it to decide whether the transform has moved on since the body last matched it.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

// Starts with a placeholder shape, mass 1 and no motion state, so poses are exchanged through the
// body's world transform. The local `info` hides the member of that name, hence `this->info`;
// Bullet keeps a pointer to that member, so the binding must stay at one address.
BodyBinding::BodyBinding(Rigidbody* r) : owner(r), empty(std::make_unique<btEmptyShape>()) {
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, empty.get());
  body = std::make_unique<btRigidBody>(info);
  this->info.body = r;
  body->setUserPointer(&this->info);
}

Rigidbody::Rigidbody() : m_Binding(std::make_unique<BodyBinding>(this)) {}

Rigidbody::~Rigidbody() {
  if (m_Binding->world) m_Binding->world->impl().Unregister(*this);
  if (m_Binding->constraintWorld) m_Binding->constraintWorld->impl().Forget(*this);
}

void Rigidbody::OnEnable() { scene().engine().Service<PhysicsWorld>().impl().Register(*this); }

// Leaves `constraintWorld` alone: disabling takes the body out of the simulation, while OnDestroy
// or the destructor makes that world forget it.
void Rigidbody::OnDisable() {
  if (m_Binding->world) m_Binding->world->impl().Unregister(*this);
}

void Rigidbody::OnDestroy() {
  if (m_Binding->constraintWorld) m_Binding->constraintWorld->impl().Forget(*this);
}

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A NaN or infinity reaching Bullet spoils the whole world; refuse it where it comes in.
bool Refuse(const char* what) {
  // The constant true lets callers write `!Finite(v) && Refuse(...)`: the warning is logged only
  // for bad input, and the same condition then leaves the method.
  Log::Warning(std::string("Rigidbody: ignored a non-finite ") + what);
  return true;
}

void Changed(Rigidbody& r) {
  if (r.binding().world) r.binding().world->impl().BodyFlagsChanged(r);
}
}  // namespace

void Rigidbody::SetMass(float mass) {
  // Zero, negative and NaN masses all fail the comparison and become 1e-4. Bullet treats a mass of
  // zero as a static body, so zero must not get through.
  m_Mass = mass > 1e-4f ? mass : 1e-4f;
  Changed(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (m_IsKinematic == kinematic) return;
  m_IsKinematic = kinematic;
  Changed(*this);
}

void Rigidbody::SetUseGravity(bool use) {
  if (m_UseGravity == use) return;
  m_UseGravity = use;
  Changed(*this);
}

void Rigidbody::SetDrag(float drag) {
  m_Drag = std::max(drag, 0.0f);
  Changed(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
  m_AngularDrag = std::max(drag, 0.0f);
  Changed(*this);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  m_Constraints = constraints & kFreezeAll;
  Changed(*this);
}

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
  // Clears the old rotation locks first, so a false argument unlocks its axis while position locks
  // stay as they were.
  uint32_t c = m_Constraints & ~static_cast<uint32_t>(kFreezeRotation);
  if (x) c |= kFreezeRotationX;
  if (y) c |= kFreezeRotationY;
  if (z) c |= kFreezeRotationZ;
  SetConstraints(c);
}

void Rigidbody::SetSleepingAllowed(bool allowed) {
  if (m_SleepingAllowed == allowed) return;
  m_SleepingAllowed = allowed;
  Changed(*this);
}

void Rigidbody::SetContinuousCollision(bool on) {
  m_Continuous = on;
  Changed(*this);
}

Vec3 Rigidbody::velocity() const { return FromBt(m_Binding->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!Finite(v) && Refuse("velocity")) return;
  // Kept on a kinematic body too (its next move overwrites it), so "zero, then make
  // dynamic" starts at rest.
  m_Binding->body->setLinearVelocity(ToBt(v));
  // Only a non-zero velocity wakes the body; setting zero on a sleeping one leaves it asleep.
  if (glm::dot(v, v) > 0.0f) m_Binding->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return FromBt(m_Binding->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!Finite(w) && Refuse("angular velocity")) return;
  m_Binding->body->setAngularVelocity(ToBt(w));
  if (glm::dot(w, w) > 0.0f) m_Binding->body->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  const btRigidBody& b = *m_Binding->body;
  // The spin's share is w x rel, measured from the body's origin: a spin of (0,0,2) at offset
  // (3,0,0) adds (0,6,0).
  const btVector3 rel = ToBt(worldPoint) - b.getWorldTransform().getOrigin();
  return FromBt(b.getLinearVelocity() + b.getAngularVelocity().cross(rel));
}

float Rigidbody::peakSpeed() const { return m_Binding->peakSpeed; }

// A body that Bullet merely wants to deactivate still counts as awake.
bool Rigidbody::IsSleeping() const { return m_Binding->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() { m_Binding->body->activate(true); }

void Rigidbody::Sleep() {
  if (!m_SleepingAllowed || m_IsKinematic) return;
  // Velocities are cleared first so that a later wake-up does not resume the old motion.
  m_Binding->body->setLinearVelocity(btVector3(0, 0, 0));
  m_Binding->body->setAngularVelocity(btVector3(0, 0, 0));
  m_Binding->body->setActivationState(ISLAND_SLEEPING);
}

// The transform wins when code moved it since the last sync (the body follows before the
// next step).
Vec3 Rigidbody::position() const {
  if (!m_Binding->world || transform().worldVersion() != m_Binding->syncedVersion) return transform().position();
  Vec3 p;
  Quat q;
  ObjectPose(*m_Binding, p, q);
  return p;
}

Quat Rigidbody::rotation() const {
  if (!m_Binding->world || transform().worldVersion() != m_Binding->syncedVersion) return transform().rotation();
  Vec3 p;
  Quat q;
  ObjectPose(*m_Binding, p, q);
  return q;
}

namespace {
// Moves the body and its transform together; `teleport` gives a kinematic body no velocity.
void Place(Rigidbody& r, const Vec3& p, const Quat& q, bool teleport) {
  // Checked before anything is written, so a refused pose leaves transform and body as they were.
  // The last test catches a quaternion too short to be a rotation.
  if ((!Finite(p) || !Finite(q) || glm::dot(q, q) < 1e-12f) && Refuse("pose")) return;
  BodyBinding& b = r.binding();
  Transform& t = r.transform();
  t.SetPositionAndRotation(p, q);
  if (!b.world) return;
  const btTransform pose = BodyPose(b, p, q);
  // Must run before the body gets the new pose, or it would compare the pose with itself. A move
  // too small to matter keeps the last step's contacts readable.
  if (!NearlyEqualPose(pose, b.body->getWorldTransform())) b.contactsCurrent = false;
  b.body->setWorldTransform(pose);
  if (b.group) b.group->moved = true;
  // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
  // transforms. Moving by 0.1 with a step of 0.02 gives 5 units per second; setting both
  // transforms alike, as a teleport does, gives zero.
  if (teleport || !r.isKinematic()) b.body->setInterpolationWorldTransform(pose);
  b.body->activate(true);
  // Read after the transform was written; otherwise the next Sync would take this move for a new
  // one made in code.
  b.syncedVersion = t.worldVersion();
  // The colliders of the body moved with it; refresh own trigger objects now.
  PhysicsWorldImpl& w = b.world->impl();
  for (Collider* c : b.triggers) {
    ColliderBinding& cb = c->binding();
    cb.object->setWorldTransform(w.ColliderWorldTransform(*c));
    cb.syncedVersion = c->transform().worldVersion();
    w.WakeTrigger(*c);
  }
  for (Collider* c : b.solids) c->binding().syncedVersion = c->transform().worldVersion();
}
}  // namespace

// Takes the other half of the pose from rotation(), which prefers a newer transform, so a turn
// made in code but not yet synced is kept.
void Rigidbody::MovePosition(const Vec3& position) { Place(*this, position, rotation(), false); }

void Rigidbody::MoveRotation(const Quat& rotation) { Place(*this, position(), glm::normalize(rotation), false); }

void Rigidbody::Teleport(const Vec3& position, const Quat& rotation) {
  Place(*this, position, glm::normalize(rotation), true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (m_IsKinematic || (!Finite(force) && Refuse("force"))) return;
  btRigidBody& b = *m_Binding->body;
  const btVector3 f = ToBt(force);
  // Bullet divides by mass, so the mass-independent modes multiply by it first: with mass 4, an
  // acceleration of 3 becomes a force of 12. Forces add up until the next step; impulses change
  // the velocity at once.
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      b.applyCentralForce(f * m_Mass);
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b.applyCentralImpulse(f * m_Mass);
      break;
  }
  b.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode) {
  if (m_IsKinematic || ((!Finite(force) || !Finite(worldPosition)) && Refuse("force"))) return;
  btRigidBody& b = *m_Binding->body;
  const btVector3 rel = ToBt(worldPosition) - b.getWorldTransform().getOrigin();
  btVector3 f = ToBt(force);
  // Scaling by mass cancels it for the linear part only; the turning part still depends on the
  // body's inertia.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= m_Mass;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    b.applyForce(f, rel);
  else
    b.applyImpulse(f, rel);
  b.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (m_IsKinematic || (!Finite(torque) && Refuse("torque"))) return;
  btRigidBody& b = *m_Binding->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(t);
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(t);
      break;
    // Mass-independent modes change the angular velocity directly (locked axes stay locked).
    case ForceMode::Acceleration:
      // Adds one fixed step's worth right away: a torque value of 10 with a step of 0.02 adds 0.2
      // to the angular velocity on a free axis.
      b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor() * Time::fixedDeltaTime());
      break;
    case ForceMode::VelocityChange:
      b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
      break;
  }
  b.activate(true);
}

void Rigidbody::GetContacts(std::vector<Contact>& out) const {
  out.clear();
  const BodyBinding& b = *m_Binding;
  // Contacts describe the pose of the last step, so a body that has left the world or moved since
  // reports an empty list, not stale points.
  if (!b.world || !b.contactsCurrent || transform().worldVersion() != b.syncedVersion) return;
  const PhysicsWorldImpl& w = b.world->impl();
  const btRigidBody* self = b.body.get();
  // Listed after each step (manifolds that go leave the list); during the step, all are looked at.
  const bool listed = w.manifoldsListed;
  const int count = listed ? static_cast<int>(b.manifolds.size()) : w.dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m =
        listed ? b.manifolds[static_cast<size_t>(i)] : w.dispatcher.getManifoldByIndexInternal(i);
    // Which side this body is on decides the other object, the child index to look up and the
    // point of view passed to ContactPointOf.
    const bool first = m->getBody0() == self;
    if (!first && m->getBody1() != self) continue;
    const btCollisionObject* other = first ? m->getBody1() : m->getBody0();
    if (!other->hasContactResponse()) continue;  // a trigger
    // Gives one entry per point, so a collider can appear several times. Distance is not tested,
    // so points with a small gap, which ProcessContacts leaves out of its collision events, are
    // included.
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      Contact c;
      c.collider = ColliderOf(other, first ? p.m_index1 : p.m_index0);
      if (!c.collider) continue;
      c.rigidbody = RigidbodyOf(other, first ? p.m_index1 : p.m_index0);
      c.point = ContactPointOf(p, first);
      out.push_back(c);
    }
  }
}

}  // namespace platform
