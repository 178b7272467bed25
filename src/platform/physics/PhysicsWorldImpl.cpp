#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

namespace {

// Layer matrix (through group/mask), and no pairs inside one body or between two pieces
// of static geometry.
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* i0 =
        static_cast<const ObjectInfo*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* i1 =
        static_cast<const ObjectInfo*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (i0 && i1) {
      if (!i0->body && !i1->body) return false;
      if (i0->body && i0->body == i1->body) return false;
    }
    return true;
  }
};

Vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

bool IsIdentityRotation(const btTransform& t) {
  const btScalar w = t.getRotation().getW();
  return w > 1.0f - 1e-6f || w < -1.0f + 1e-6f;
}

std::unique_ptr<btCollisionShape> HullOf(const Collider::Shape& s, const Vec3& scale) {
  auto hull = std::make_unique<btConvexHullShape>();
  if (s.vertices)
    for (const Vec3& v : *s.vertices) hull->addPoint(ToBt(v * scale), false);
  hull->recalcLocalAabb();
  hull->setMargin(0.01f);  // the default margin would inflate the hull by 4 cm
  return hull;
}

}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& owner) : self(owner) {
  filter = std::make_unique<LayerFilter>();
  // A moving box is stretched half its size ahead along its motion, so pairs are searched
  // again only after a move of that much rather than at every 5 cm. (Searching once per step
  // for the whole tree instead costs more on a course of many floor tiles, where every part
  // standing on them asks the pair filters again each step.)
  broadphase.setVelocityPrediction(1.0f);
  // And grown by 10 cm rather than 5 all round, so a swinging limb leaves its box half as
  // often. The extra pairs this keeps cost a box test each: the dispatcher skips the shape
  // test of bodies whose own boxes are apart. (Bullet's setting is global; every world here
  // wants the same.)
  gDbvtMargin = 0.1f;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  world = std::make_unique<DynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
  world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
  world->getDispatchInfo().m_deterministicOverlappingPairs = true;
  world->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Moved static objects update their own boxes; active bodies are updated by the step.
  world->setForceUpdateAllAabbs(false);
  // One solver pass over every island at once: per island, Bullet's callback searches the
  // whole joint list for that island's joints, which grows with the square of the crowd.
  // Islands share no bodies, so solving them together gives each the same answer.
  world->getSimulationIslandManager()->setSplitIslands(false);
  for (uint32_t& row : matrix) row = 0xffffffffu;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  for (auto& g : groups) {
    world->removeRigidBody(g->object.get());
    for (Rigidbody* r : g->members) r->binding().group = nullptr;
  }
  groups.clear();
  for (auto& [id, c] : constraints) {
    if (c.inWorld) world->removeConstraint(c.constraint.get());
    for (btRigidBody* body : {&c.constraint->getRigidBodyA(), &c.constraint->getRigidBodyB()})
      if (BodyBinding* b = BindingOf(*body)) {
        b->constraintWorld = nullptr;
        b->joints.clear();
      }
  }
  constraints.clear();
  awakeTriggers.clear();
  for (Collider* c : colliders) {
    ColliderBinding& b = c->binding();
    if (b.object && b.object->getBroadphaseHandle()) world->removeCollisionObject(b.object.get());
    b.world = nullptr;
    b.body = nullptr;
    b.triggerAwake = false;
    b.inBodyShape = false;
  }
  for (Rigidbody* r : bodies) {
    BodyBinding& b = r->binding();
    if (b.body->getBroadphaseHandle()) world->removeRigidBody(b.body.get());
    b.world = nullptr;
    b.solids.clear();
    b.triggers.clear();
  }
}

// ---- registration ----

Rigidbody* PhysicsWorldImpl::FindOwnerBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>())
      if (r->binding().world) return r;
  return nullptr;
}

btTransform PhysicsWorldImpl::ColliderWorldTransform(const Collider& c) const {
  const Transform& t = c.transform();
  const Vec3 center = c.Describe().center * AbsScale(t);
  const Quat q = t.rotation();
  return ToBt(t.position() + q * center, q);
}

btTransform PhysicsWorldImpl::ColliderLocalTransform(const Collider& c, const Rigidbody& r) const {
  if (&c.gameObject() == &r.gameObject()) {
    const Vec3 center = c.Describe().center * AbsScale(c.transform());
    return btTransform(btQuaternion::getIdentity(), ToBt(center));
  }
  const Transform& t = r.transform();
  return ToBt(t.position(), t.rotation()).inverse() * ColliderWorldTransform(c);
}

void PhysicsWorldImpl::BuildShape(Collider& c) {
  ColliderBinding& b = c.binding();
  b.builtOnBody = FindOwnerBody(c) != nullptr;
  const Collider::Shape s = c.Describe();
  const Vec3 scale = AbsScale(c.transform());
  b.meshData.reset();
  b.meshVertices.clear();
  b.meshIndices.clear();
  using Kind = Collider::Shape::Kind;
  switch (s.kind) {
    case Kind::Box:
      b.shape = std::make_unique<btBoxShape>(ToBt(glm::abs(s.size) * scale * 0.5f));
      break;
    case Kind::Sphere:
      b.shape = std::make_unique<btSphereShape>(std::max(s.radius, 0.0f) * std::max({scale.x, scale.y, scale.z}));
      break;
    case Kind::Capsule: {
      const int axis = std::clamp(s.axis, 0, 2);
      const float radius = std::max(s.radius, 0.0f) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float height = std::max(std::max(s.height, 2.0f * s.radius) * scale[axis] - 2.0f * radius, 0.0f);
      if (axis == 0)
        b.shape = std::make_unique<btCapsuleShapeX>(radius, height);
      else if (axis == 2)
        b.shape = std::make_unique<btCapsuleShapeZ>(radius, height);
      else
        b.shape = std::make_unique<btCapsuleShape>(radius, height);
      break;
    }
    case Kind::Mesh: {
      const size_t n = s.vertices ? s.vertices->size() : 0;
      if (s.convex || b.builtOnBody) {
        b.shape = HullOf(s, scale);
        break;
      }
      for (size_t i = 0; s.indices && i + 2 < s.indices->size(); i += 3) {
        const uint32_t t[3] = {(*s.indices)[i], (*s.indices)[i + 1], (*s.indices)[i + 2]};
        if (t[0] >= n || t[1] >= n || t[2] >= n) continue;
        for (uint32_t k : t) b.meshIndices.push_back(static_cast<int>(k));
      }
      for (size_t i = 0; i < n; ++i) {
        const Vec3 v = (*s.vertices)[i] * scale;
        b.meshVertices.insert(b.meshVertices.end(), {v.x, v.y, v.z});
      }
      if (b.meshIndices.empty()) {
        b.shape = std::make_unique<btEmptyShape>();  // nothing to collide with
        break;
      }
      b.meshData = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(b.meshIndices.size() / 3), b.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(n), b.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
      b.shape = std::make_unique<btBvhTriangleMeshShape>(b.meshData.get(), true);
      break;
    }
  }
  b.shape->setUserPointer(&c);
  b.builtScale = scale;
  b.shapeDirty = false;
}

void PhysicsWorldImpl::Attach(Collider& c, bool rebuildBody) {
  ColliderBinding& b = c.binding();
  obstaclesChanged = true;
  Rigidbody* r = FindOwnerBody(c);
  if (b.shapeDirty || b.builtScale != AbsScale(c.transform()) || b.builtOnBody != (r != nullptr)) BuildShape(c);
  b.body = r;
  b.info.body = r;
  b.info.collider = &c;
  b.syncedVersion = c.transform().worldVersion();
  if (r && !c.isTrigger()) {
    b.inBodyShape = true;
    b.localInBody = ColliderLocalTransform(c, *r);
    r->binding().solids.push_back(&c);
    if (rebuildBody) RebuildBodyShape(*r);
    return;
  }
  if (r) r->binding().triggers.push_back(&c);
  if (!b.object) b.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *b.object;
  o.setCollisionShape(b.shape.get());
  o.setUserPointer(&b.info);
  o.setFriction(c.friction());
  o.setRestitution(c.bounciness());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // The solver sees every manifold (islands are solved together), so a trigger's points are
  // kept out of it by a threshold no point can meet; they still count for enter and exit.
  o.setContactProcessingThreshold(c.isTrigger() ? -BT_LARGE_FLOAT : BT_LARGE_FLOAT);
  // Static geometry and triggers sleep, so the step neither refreshes their boxes nor tests
  // them against what sleeps too (a move in code does both). A body asleep inside a trigger
  // keeps the contact it had; a trigger that comes in or moves is awake for a step, to meet
  // what sleeps around it.
  o.forceActivationState(ISLAND_SLEEPING);
  o.setWorldTransform(ColliderWorldTransform(c));
  b.builtLayer = c.gameObject().layer();
  world->addCollisionObject(&o, LayerGroup(b.builtLayer), MaskOf(b.builtLayer));
  if (c.isTrigger()) WakeTrigger(c);
}

void PhysicsWorldImpl::WakeTrigger(Collider& c) {
  ColliderBinding& b = c.binding();
  if (!b.object) return;
  b.object->forceActivationState(ACTIVE_TAG);
  if (b.triggerAwake) return;
  b.triggerAwake = true;
  awakeTriggers.push_back(&c);
}

void PhysicsWorldImpl::RestTriggers() {
  for (Collider* c : awakeTriggers) {
    ColliderBinding& b = c->binding();
    b.triggerAwake = false;
    if (b.object) b.object->forceActivationState(ISLAND_SLEEPING);
  }
  awakeTriggers.clear();
}

void PhysicsWorldImpl::Detach(Collider& c, bool rebuildBody) {
  ColliderBinding& b = c.binding();
  obstaclesChanged = true;
  Rigidbody* r = b.body;
  if (b.inBodyShape && r) {
    auto& s = r->binding().solids;
    s.erase(std::remove(s.begin(), s.end(), &c), s.end());
    b.inBodyShape = false;
    if (rebuildBody) RebuildBodyShape(*r);
  } else {
    if (r) {
      auto& t = r->binding().triggers;
      t.erase(std::remove(t.begin(), t.end(), &c), t.end());
    }
    if (b.object && b.object->getBroadphaseHandle()) world->removeCollisionObject(b.object.get());
  }
  if (b.triggerAwake) {
    awakeTriggers.erase(std::remove(awakeTriggers.begin(), awakeTriggers.end(), &c), awakeTriggers.end());
    b.triggerAwake = false;
  }
  b.body = nullptr;
  b.info.body = nullptr;
}

void PhysicsWorldImpl::Register(Collider& c) {
  ColliderBinding& b = c.binding();
  if (b.world) return;
  b.world = &self;
  b.sequence = ++nextSequence;
  colliders.push_back(&c);
  Attach(c);
}

void PhysicsWorldImpl::Unregister(Collider& c) {
  ColliderBinding& b = c.binding();
  if (!b.world) return;
  Rigidbody* body = b.body;
  Detach(c);
  colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
  b.world = nullptr;
  DeliverRemovalExits(c, body);
}

void PhysicsWorldImpl::ShapeChanged(Collider& c) {
  // Rebuilt now so that queries see it at once; touching pairs are kept.
  Detach(c);
  BuildShape(c);
  Attach(c);
}

void PhysicsWorldImpl::Register(Rigidbody& r) {
  BodyBinding& b = r.binding();
  if (b.world) return;
  b.world = &self;
  b.sequence = ++nextSequence;
  bodies.push_back(&r);
  b.layer = r.gameObject().layer();
  const Transform& t = r.transform();
  const btTransform pose = BodyPose(b, t.position(), t.rotation());
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  // A body coming back (object reactivated) starts at rest, not with its old velocity; a
  // velocity set before the first enable (in a template) is kept.
  if (b.wasRegistered) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  b.wasRegistered = true;
  b.syncedVersion = t.worldVersion();
  // Colliders below that now belong to this body move over to it.
  for (Collider* c : r.gameObject().GetComponentsInChildren<Collider>()) {
    ColliderBinding& cb = c->binding();
    if (cb.world && cb.body != &r && FindOwnerBody(*c) == &r) {
      Detach(*c);
      Attach(*c, false);
    }
  }
  RebuildBodyShape(r);
}

void PhysicsWorldImpl::Unregister(Rigidbody& r) {
  BodyBinding& b = r.binding();
  if (!b.world) return;
  Ungroup(r);
  RemoveBodyFromWorld(r);
  b.world = nullptr;
  bodies.erase(std::remove(bodies.begin(), bodies.end(), &r), bodies.end());
  std::vector<Collider*> moving = b.solids;
  moving.insert(moving.end(), b.triggers.begin(), b.triggers.end());
  b.solids.clear();
  b.triggers.clear();
  for (Collider* c : moving) {
    ColliderBinding& cb = c->binding();
    if (!cb.inBodyShape && cb.object && cb.object->getBroadphaseHandle()) world->removeCollisionObject(cb.object.get());
    cb.inBodyShape = false;
    cb.body = nullptr;
    Attach(*c);  // to an outer body, or static
  }
  RebuildBodyShape(r);  // empty: no pointer to shapes it no longer owns
  RefreshConstraints(b);
}

void PhysicsWorldImpl::Forget(Rigidbody& r) {
  BodyBinding& b = r.binding();
  b.constraintWorld = nullptr;
  const std::vector<ConstraintId> joints = std::move(b.joints);
  b.joints.clear();
  for (ConstraintId id : joints) RemoveConstraint(id);
}

ConstraintId PhysicsWorldImpl::AddConstraint(std::unique_ptr<btTypedConstraint> constraint, bool disableLinked) {
  const ConstraintId id = ++nextConstraintId;
  Constraint& c = constraints[id] = Constraint{std::move(constraint), disableLinked, false};
  // The bodies learn where their constraints live, so that a body destroyed without ever
  // being enabled still takes them along.
  for (btRigidBody* body : {&c.constraint->getRigidBodyA(), &c.constraint->getRigidBodyB()})
    if (BodyBinding* b = BindingOf(*body)) {
      b->constraintWorld = &self;
      b->joints.push_back(id);
    }
  Refresh(c);
  return id;
}

void PhysicsWorldImpl::RemoveConstraint(ConstraintId id) {
  auto it = constraints.find(id);
  if (it == constraints.end()) return;
  btTypedConstraint* k = it->second.constraint.get();
  if (it->second.inWorld) world->removeConstraint(k);
  for (btRigidBody* body : {&k->getRigidBodyA(), &k->getRigidBodyB()})
    if (BodyBinding* b = BindingOf(*body))
      b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), id), b->joints.end());
  constraints.erase(it);
}

void PhysicsWorldImpl::Refresh(Constraint& c) {
  btTypedConstraint* k = c.constraint.get();
  const bool a = k->getRigidBodyA().getBroadphaseHandle() != nullptr;
  const bool b = &k->getRigidBodyB() == fixedBody || k->getRigidBodyB().getBroadphaseHandle() != nullptr;
  const bool want = a && b;
  if (want && !c.inWorld)
    world->addConstraint(k, c.disableLinked);
  else if (!want && c.inWorld)
    world->removeConstraint(k);
  c.inWorld = want;
}

void PhysicsWorldImpl::RefreshConstraints(BodyBinding& b) {
  for (ConstraintId id : b.joints) {
    auto it = constraints.find(id);
    if (it != constraints.end()) Refresh(it->second);
  }
}

// ---- bodies ----

btVector3 PhysicsWorldImpl::ComputeInertia(Rigidbody& r) const {
  BodyBinding& b = r.binding();
  const float mass = r.mass();
  btVector3 inertia(0, 0, 0);
  if (b.solids.empty()) {
    const float i = 0.4f * mass * 0.25f;  // a 0.5 m sphere
    return btVector3(i, i, i);
  }
  if (!b.usesCompound) {
    b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    return inertia;
  }
  // Mass shared by bounding volume; each child's inertia moved to the body origin.
  std::vector<float> volume;
  float total = 0.0f;
  for (Collider* c : b.solids) {
    btVector3 lo, hi;
    c->binding().shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    volume.push_back(std::max(e.x() * e.y() * e.z(), 1e-6f));
    total += volume.back();
  }
  btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (size_t i = 0; i < b.solids.size(); ++i) {
    const ColliderBinding& cb = b.solids[i]->binding();
    const float m = mass * volume[i] / total;
    btVector3 local;
    cb.shape->calculateLocalInertia(m, local);
    const btMatrix3x3& R = cb.localInBody.getBasis();
    btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    btMatrix3x3 rotated = R * diag * R.transpose();
    const btVector3 d = cb.localInBody.getOrigin();
    const float d2 = d.length2();
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) rotated[row][col] += m * ((row == col ? d2 : 0.0f) - d[row] * d[col]);
    sum = sum + rotated;
  }
  return btVector3(sum[0][0], sum[1][1], sum[2][2]);
}

void PhysicsWorldImpl::RebuildBodyShape(Rigidbody& r) {
  Ungroup(r);
  BodyBinding& b = r.binding();
  RemoveBodyFromWorld(r);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  // One collider without a rotation of its own: its shape directly (cheaper, swept
  // collision works), the body origin moved to the shape's centre.
  const btVector3 oldOffset = b.shapeOffset;
  b.usesCompound = !(b.solids.size() == 1 && IsIdentityRotation(b.solids[0]->binding().localInBody));
  b.shapeOffset =
      b.usesCompound || b.solids.empty() ? btVector3(0, 0, 0) : b.solids[0]->binding().localInBody.getOrigin();
  if (b.shapeOffset != oldOffset) {
    const Transform& t = r.transform();
    const btTransform pose = BodyPose(b, t.position(), t.rotation());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
  }
  btCollisionShape* shape = b.empty.get();
  if (!b.solids.empty()) {
    if (b.usesCompound) {
      for (Collider* c : b.solids) compound->addChildShape(c->binding().localInBody, c->binding().shape.get());
      shape = compound.get();
    } else {
      shape = b.solids[0]->binding().shape.get();
    }
  }
  b.body->setCollisionShape(shape);
  b.compound = std::move(compound);
  ApplyBodyFlags(r);
  if (b.world) AddBodyToWorld(r);
  b.body->activate(true);  // a new shape may no longer rest where it fell asleep
}

void PhysicsWorldImpl::ApplyBodyFlags(Rigidbody& r) {
  BodyBinding& b = r.binding();
  btRigidBody& body = *b.body;
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (r.isKinematic()) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    body.setMassProps(r.mass(), ComputeInertia(r));
  }
  // setMassProps(0) marks the body static; a kinematic body must stay in the moving set so
  // that Bullet derives its velocity from its moves.
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  body.setDamping(1.0f - std::exp(-r.drag()), 1.0f - std::exp(-r.angularDrag()));
  const uint32_t k = r.constraints();
  body.setLinearFactor(
      btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
  body.setAngularFactor(
      btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
  if (r.useGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world->getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  if (!b.solids.empty()) {
    body.setFriction(b.solids[0]->friction());
    body.setRestitution(b.solids[0]->bounciness());
  }
  ApplyContinuous(r);
  if (b.swept != r.continuousCollision()) {
    b.swept = r.continuousCollision();
    obstaclesChanged = true;  // its colliders changed sides
  }
}

// A discrete step resolves an overlap the right way round while the body's centre has not
// crossed the middle of what it hit: a step shorter than its own half thickness plus half the
// thinnest obstacle cannot carry it through. Only longer steps are swept (Bullet sweeps twice
// a step: predictive contacts, then the motion clamp). Against thick floors the unswept step
// stops at one and a half body thicknesses: a limb of a puppet running at full speed is not
// swept, and a fast body never sinks deeper than that for the step before it is pushed out.
void PhysicsWorldImpl::ApplyContinuous(Rigidbody& r) {
  BodyBinding& b = r.binding();
  btRigidBody& body = *b.body;
  if (!r.continuousCollision() || b.usesCompound || b.solids.empty()) {
    body.setCcdMotionThreshold(0.0f);
    return;
  }
  btVector3 lo, hi;
  body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 e = hi - lo;
  const float size = std::min({e.x(), e.y(), e.z()});
  body.setCcdMotionThreshold(0.5f * size + 0.5f * std::min(thinnestObstacle, 2.0f * size));
  body.setCcdSweptSphereRadius(size * 0.4f);
}

void PhysicsWorldImpl::RefreshContinuous() {
  obstaclesChanged = false;
  float thinnest = std::numeric_limits<float>::infinity();
  for (Collider* c : colliders) {
    const ColliderBinding& cb = c->binding();
    if (c->isTrigger() || !cb.shape || (cb.body && cb.body->continuousCollision())) continue;
    btVector3 lo, hi;
    cb.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    // A triangle mesh is as thin as a sheet.
    const bool sheet = cb.shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
    thinnest = std::min(thinnest, sheet ? 0.0f : std::min({e.x(), e.y(), e.z()}));
  }
  thinnestObstacle = thinnest;
  for (Rigidbody* r : bodies)
    if (r->continuousCollision()) ApplyContinuous(*r);
}

void PhysicsWorldImpl::AddBodyToWorld(Rigidbody& r) {
  BodyBinding& b = r.binding();
  if (b.body->getBroadphaseHandle() || b.group) return;
  b.layer = r.gameObject().layer();
  world->addRigidBody(b.body.get(), LayerGroup(b.layer), MaskOf(b.layer));
  // A kinematic body that has not moved for a while sleeps like the static world (Bullet then
  // skips its box, its velocity and the wake-ups of what touches it); its next move wakes it.
  if (!r.sleepingAllowed())
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  else if (b.body->getActivationState() == DISABLE_DEACTIVATION)
    b.body->forceActivationState(ACTIVE_TAG);
  if (!r.useGravity()) b.body->setGravity(btVector3(0, 0, 0));
  RefreshConstraints(b);
}

void PhysicsWorldImpl::RemoveBodyFromWorld(Rigidbody& r) {
  btRigidBody* body = r.binding().body.get();
  if (!body->getBroadphaseHandle()) return;
  // What slept on a resting kinematic body must not stay hanging where it was (one that is
  // awake keeps what touches it awake).
  if (body->isKinematicObject() && body->getActivationState() == ISLAND_SLEEPING) WakeTouching(*body);
  world->removeRigidBody(body);
}

void PhysicsWorldImpl::WakeTouching(const btCollisionObject& o) {
  btDispatcher& dispatcher = *world->getDispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* other = m->getBody0() == &o   ? m->getBody1()
                                     : m->getBody1() == &o ? m->getBody0()
                                                           : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate();
  }
}

void PhysicsWorldImpl::BodyFlagsChanged(Rigidbody& r) {
  Ungroup(r);
  // Out and back in, so that Bullet's per-body lists and filters follow the new flags.
  const bool in = r.binding().body->getBroadphaseHandle() != nullptr;
  RemoveBodyFromWorld(r);
  ApplyBodyFlags(r);
  if (in) AddBodyToWorld(r);
  r.binding().body->activate(true);
  RefreshConstraints(r.binding());
}

void PhysicsWorldImpl::RefreshFilters() {
  while (!groups.empty()) Ungroup(*groups.back()->members[0]);
  for (Rigidbody* r : bodies) {
    RemoveBodyFromWorld(*r);
    AddBodyToWorld(*r);
  }
  for (Collider* c : colliders) {
    ColliderBinding& b = c->binding();
    if (b.inBodyShape || !b.object || !b.object->getBroadphaseHandle()) continue;
    world->removeCollisionObject(b.object.get());
    world->addCollisionObject(b.object.get(), LayerGroup(b.builtLayer), MaskOf(b.builtLayer));
  }
}

BodyGroup* PhysicsWorldImpl::Group(const std::vector<Rigidbody*>& members) {
  const int layer = members.empty() ? 0 : members[0]->binding().layer;
  for (Rigidbody* r : members) {
    const BodyBinding& b = r->binding();
    if (b.world != &self || b.group || !r->isKinematic() || !b.body->getBroadphaseHandle() || b.layer != layer ||
        b.solids.size() != 1 || !b.triggers.empty() || b.usesCompound)
      return nullptr;
  }
  auto g = std::make_unique<BodyGroup>();
  g->members = members;
  g->shape = std::make_unique<btCompoundShape>(false, static_cast<int>(members.size()));
  for (Rigidbody* r : members) {
    const BodyBinding& b = r->binding();
    g->colliders.push_back(b.solids[0]);
    g->shape->addChildShape(btTransform::getIdentity(), b.body->getCollisionShape());
  }
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, g->shape.get());
  g->object = std::make_unique<btRigidBody>(info);
  Pose(*g);  // before the broadphase sees its box
  const btRigidBody& first = *members[0]->binding().body;
  // Bullet gives a kinematic body the velocity of its move from the last step's pose. The
  // compound had none (it stood at the origin): it comes from where its first member was,
  // or the first step would strike whatever it touches at the speed of a jump from there.
  g->object->setInterpolationWorldTransform(first.getInterpolationWorldTransform());
  g->object->setCollisionFlags(g->object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  g->object->setFriction(first.getFriction());
  g->object->setRestitution(first.getRestitution());
  g->info.body = members[0];
  g->info.children = &g->colliders;
  g->object->setUserPointer(&g->info);
  // Other modules' tags on the first member hold for the group (before it meets any filter).
  g->object->setUserIndex(first.getUserIndex());
  g->object->setUserIndex2(first.getUserIndex2());
  g->object->setUserIndex3(first.getUserIndex3());
  for (Rigidbody* r : members) {
    RemoveBodyFromWorld(*r);
    r->binding().group = g.get();
    RefreshConstraints(r->binding());
  }
  world->addRigidBody(g->object.get(), LayerGroup(layer), MaskOf(layer));
  g->object->forceActivationState(DISABLE_DEACTIVATION);
  groups.push_back(std::move(g));
  return groups.back().get();
}

void PhysicsWorldImpl::Ungroup(Rigidbody& member) {
  BodyGroup* g = member.binding().group;
  if (!g) return;
  world->removeRigidBody(g->object.get());
  for (Rigidbody* r : g->members) {
    BodyBinding& b = r->binding();
    b.group = nullptr;
    // Its pose was kept up to date; from here Bullet takes its velocity from its next move.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    AddBodyToWorld(*r);
  }
  groups.erase(std::find_if(groups.begin(), groups.end(), [g](const auto& p) { return p.get() == g; }));
}

void PhysicsWorldImpl::Pose(BodyGroup& g) {
  g.moved = false;
  const btTransform root = g.members[0]->binding().body->getWorldTransform();
  const btTransform inverse = root.inverse();
  for (size_t i = 0; i < g.members.size(); ++i)
    g.shape->updateChildTransform(static_cast<int>(i), inverse * g.members[i]->binding().body->getWorldTransform(),
                                  false);
  g.shape->recalculateLocalAabb();
  g.object->setWorldTransform(root);
}

void PhysicsWorldImpl::PoseGroups(bool beforeStep) {
  for (auto& g : groups) {
    if (!g->moved) continue;
    Pose(*g);
    if (!beforeStep) world->updateSingleAabb(g->object.get());
  }
}

}  // namespace platform
