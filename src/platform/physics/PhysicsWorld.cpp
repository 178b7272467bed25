/*
 * Runs ray, sphere sweep and overlap queries on the Bullet world and hands stepping, gravity,
 * speed limits and the layer matrix to PhysicsWorldImpl, which holds all the state. A query first
 * rejects unusable numbers, then brings in transforms moved by code unless told not to, and only
 * then asks Bullet. Rays and sweeps filter inside Bullet's callbacks, while the overlap collects
 * boxes first and filters afterwards; both go through Accepts. What was hit is a Bullet object
 * plus a child index, which ColliderOf and RigidbodyOf turn back into engine pointers.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

namespace {

// The layer is read from the group bits the object was added to the broadphase with, so a query
// sees the layer as of that insertion. An object without ObjectInfo cannot be traced to a collider
// and is never reported.
bool Accepts(const btBroadphaseProxy* proxy, uint32_t layerMask, bool hitTriggers, const Rigidbody* ignore) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
  if (!info) return false;
  if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask)) return false;
  // Attach marks trigger colliders with CF_NO_CONTACT_RESPONSE, so this flag is what tells a
  // trigger from a solid here.
  if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
  return !(ignore && info->body == ignore);
}

// The closest hit of a ray (Base = ClosestRayResultCallback) or a sweep
// (ClosestConvexResultCallback) that passes the layer, trigger and ignore filter, with the
// child shape it hit.
template <class Base, class LocalResult>
struct FilteredClosest : Base {
  FilteredClosest(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers, const Rigidbody* ignore)
      : Base(from, to), m_Mask(mask), m_Triggers(triggers), m_Ignore(ignore) {}
  // Replaces Bullet's own group and mask test, so the layer matrix has no say in what a query can
  // hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, m_Mask, m_Triggers, m_Ignore); }
  btScalar addSingleResult(LocalResult& r, bool normalInWorld) override {
    // For a compound Bullet puts the child's index in m_triangleIndex; for a triangle mesh the
    // same field holds the triangle. Bullet reports only hits at least as near as the best so far,
    // so overwriting m_Child keeps it in step with the hit stored by the base.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const btScalar f = Base::addSingleResult(r, normalInWorld);
    m_Child = child;
    return f;
  }
  uint32_t m_Mask;
  bool m_Triggers;
  const Rigidbody* m_Ignore;
  int m_Child = -1;
};
using RayCallback = FilteredClosest<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepCallback =
    FilteredClosest<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

// Any touching point between two objects.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // A point with positive distance is only a near miss: 0.01 leaves m_Touch false, while 0 or a
    // penetration sets it.
    if (cp.getDistance() <= 0.0f) m_Touch = true;
    return 0.0f;
  }
  bool m_Touch = false;
};

// Gathers objects whose broadphase boxes meet the query box. These are candidates only, since
// boxes can meet where shapes do not.
struct AabbCollector : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    m_Objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<btCollisionObject*> m_Objects;
};

}  // namespace

// ---- the service ----

PhysicsWorld::PhysicsWorld(Engine&) : m_Impl(std::make_unique<PhysicsWorldImpl>(*this)) {}

// Defined here because the header only forward-declares PhysicsWorldImpl, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { m_Impl->Step(dt); }

Vec3 PhysicsWorld::gravity() const { return FromBt(m_Impl->world->getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  m_Impl->world->setGravity(ToBt(gravity));
  // Must follow the world's setGravity, which can write the new value into bodies; zero written
  // last keeps bodies without gravity weightless.
  for (Rigidbody* r : m_Impl->bodies)
    if (!r->useGravity()) r->binding().body->setGravity(btVector3(0, 0, 0));
}

float PhysicsWorld::maxSpeed() const { return m_Impl->world->maxSpeed; }
float PhysicsWorld::maxAngularSpeed() const { return m_Impl->world->maxAngularSpeed; }

void PhysicsWorld::SetSpeedLimits(float linear, float angular) {
  // Each limit is tested on its own: SetSpeedLimits(30, 0) sets the linear limit to 30 and keeps
  // the angular one. NaN fails the comparison and changes nothing.
  if (linear > 0.0f) m_Impl->world->maxSpeed = linear;
  if (angular > 0.0f) m_Impl->world->maxAngularSpeed = angular;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  const uint32_t before = m_Impl->matrix[a];
  if (collide) {
    // Both rows change together to keep the matrix symmetric: for layers 2 and 5, row 2 gets 0x20
    // and row 5 gets 0x04.
    m_Impl->matrix[a] |= 1u << b;
    m_Impl->matrix[b] |= 1u << a;
  } else {
    m_Impl->matrix[a] &= ~(1u << b);
    m_Impl->matrix[b] &= ~(1u << a);
  }
  // Bullet keeps the masks given at insertion, so objects must be taken out and added again. That
  // is costly, hence the check for a real change; by symmetry row a alone tells.
  if (m_Impl->matrix[a] != before) m_Impl->RefreshFilters();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (m_Impl->matrix[a] >> b) & 1u;
}

// Wraps instead of rejecting, unlike GetLayerCollision: layer 33 reads row 1.
uint32_t PhysicsWorld::LayerCollisionMask(int layer) const { return m_Impl->matrix[layer & 31]; }

void PhysicsWorld::SyncTransforms() { m_Impl->Sync(); }

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& out, bool hitTriggers, const Rigidbody* ignore) {
  // The short forms always sync transforms; skipping that takes the QueryOptions form.
  return Raycast(origin, direction, maxDistance, layerMask, out, QueryOptions{hitTriggers, ignore, true});
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              uint32_t layerMask, RaycastHit& out, bool hitTriggers, const Rigidbody* ignore) {
  return SphereCast(origin, radius, direction, maxDistance, layerMask, out, QueryOptions{hitTriggers, ignore, true});
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
  return OverlapSphere(center, radius, layerMask, QueryOptions{hitTriggers, nullptr, true});
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& out, const QueryOptions& options) {
  const float len = glm::length(direction);
  // The negated comparisons also catch NaN, which would pass a plain test for zero or less.
  if (!(len > 0.0f) || !(maxDistance > 0.0f) || !Finite(origin) || !Finite(direction) || !std::isfinite(maxDistance))
    return false;
  const bool hitTriggers = options.hitTriggers;
  const Rigidbody* ignore = options.ignore;
  if (options.syncTransforms) m_Impl->Sync();
  // Direction may have any length, as maxDistance alone sets the reach. With direction (0, 0, 4)
  // and maxDistance 10 the ray ends 10 units away, and a hit at fraction 0.25 gives distance 2.5.
  const Vec3 dir = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayCallback cb(from, to, layerMask, hitTriggers, ignore);
  m_Impl->world->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  out.point = FromBt(cb.m_hitPointWorld);
  out.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  out.distance = cb.m_closestHitFraction * maxDistance;
  out.collider = ColliderOf(cb.m_collisionObject, cb.m_Child);
  out.rigidbody = RigidbodyOf(cb.m_collisionObject, cb.m_Child);
  // By now out is already written, so its contents count only when the result is true.
  return out.collider != nullptr;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              uint32_t layerMask, RaycastHit& out, const QueryOptions& options) {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f) || !Finite(origin) || !Finite(direction) ||
      !std::isfinite(maxDistance) || !std::isfinite(radius))
    return false;
  const bool hitTriggers = options.hitTriggers;
  const Rigidbody* ignore = options.ignore;
  if (options.syncTransforms) m_Impl->Sync();
  const Vec3 dir = direction / len;
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  SweepCallback cb(from.getOrigin(), to.getOrigin(), layerMask, hitTriggers, ignore);
  m_Impl->world->convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  // The point lies on the surface touched, while distance is how far the sphere's centre
  // travelled. A sphere of radius 0.5 dropped from height 3 onto a floor at 0 gives a point at
  // height 0 and a distance of about 2.5.
  out.point = FromBt(cb.m_hitPointWorld);
  out.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  out.distance = cb.m_closestHitFraction * maxDistance;
  out.collider = ColliderOf(cb.m_hitCollisionObject, cb.m_Child);
  out.rigidbody = RigidbodyOf(cb.m_hitCollisionObject, cb.m_Child);
  return out.collider != nullptr;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   const QueryOptions& options) {
  std::vector<Collider*> out;
  if (!(radius > 0.0f) || !std::isfinite(radius) || !Finite(center)) return out;
  const bool hitTriggers = options.hitTriggers;
  if (options.syncTransforms) m_Impl->Sync();
  btSphereShape sphere(radius);
  // The probe never joins the world; it only lends the sphere a pose for the pair tests.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  AabbCollector candidates;
  // The box reaches past the sphere at its corners: with radius 1, a small shape at offset (0.9,
  // 0.9, 0.9) is collected though it is about 1.56 away.
  m_Impl->broadphase.aabbTest(ToBt(center - Vec3(radius)), ToBt(center + Vec3(radius)), candidates);
  btDiscreteDynamicsWorld& world = *m_Impl->world;
  // Compound bodies are tested child by child (Bullet's contact test misses their children).
  for (btCollisionObject* o : candidates.m_Objects) {
    if (!Accepts(o->getBroadphaseHandle(), layerMask, hitTriggers, nullptr)) continue;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        btCollisionObject child;
        child.setCollisionShape(const_cast<btCollisionShape*>(compound->getChildShape(i)));
        // The child's pose is relative to its body, so the body's world transform goes on the
        // left.
        child.setWorldTransform(o->getWorldTransform() * compound->getChildTransform(i));
        TouchCallback touch;
        world.contactPairTest(&probe, &child, touch);
        if (touch.m_Touch)
          if (Collider* c = ColliderOf(o, i)) out.push_back(c);
      }
    } else {
      TouchCallback touch;
      world.contactPairTest(&probe, o, touch);
      if (touch.m_Touch)
        if (Collider* c = ColliderOf(o)) out.push_back(c);
    }
  }
  // Broadphase order depends on its tree, so results are sorted by registration number. Each
  // registration takes a new number, so repeats of a collider end up side by side, as std::unique
  // requires.
  std::sort(out.begin(), out.end(),
            [](Collider* a, Collider* b) { return a->binding().sequence < b->binding().sequence; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace platform
