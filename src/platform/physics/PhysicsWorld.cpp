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

Vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// Components that hear about a collider's contacts: its object's, then its body object's.
std::vector<Component*> Receivers(Collider& c, Rigidbody* body) {
  std::vector<Component*> out;
  for (const auto& comp : c.gameObject().components()) out.push_back(comp.get());
  if (body && &body->gameObject() != &c.gameObject())
    for (const auto& comp : body->gameObject().components()) out.push_back(comp.get());
  return out;
}

template <class F>
void Deliver(Collider& c, Rigidbody* body, F&& call) {
  for (Component* r : Receivers(c, body))
    if (r->isActiveAndEnabled() && !r->IsDestroying()) call(*r);
}

bool IsDynamic(const Rigidbody* r) { return r && !r->isKinematic(); }

bool Accepts(const btBroadphaseProxy* proxy, uint32_t layerMask, bool hitTriggers, const Rigidbody* ignore) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
  if (!info) return false;
  if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask)) return false;
  if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
  return !(ignore && info->body == ignore);
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers, const Rigidbody* ignore)
      : ClosestRayResultCallback(from, to), m_Mask(mask), m_Triggers(triggers), m_Ignore(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, m_Mask, m_Triggers, m_Ignore); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    m_Child = child;
    return f;
  }
  uint32_t m_Mask;
  bool m_Triggers;
  const Rigidbody* m_Ignore;
  int m_Child = -1;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers, const Rigidbody* ignore)
      : ClosestConvexResultCallback(from, to), m_Mask(mask), m_Triggers(triggers), m_Ignore(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, m_Mask, m_Triggers, m_Ignore); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    m_Child = child;
    return f;
  }
  uint32_t m_Mask;
  bool m_Triggers;
  const Rigidbody* m_Ignore;
  int m_Child = -1;
};

// Any touching point between two objects.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0.0f) m_Touch = true;
    return 0.0f;
  }
  bool m_Touch = false;
};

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

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) { m_Impl->Step(dt); }

Vec3 PhysicsWorld::gravity() const { return FromBt(m_Impl->world->getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  m_Impl->world->setGravity(ToBt(gravity));
  for (Rigidbody* r : m_Impl->bodies)
    if (!r->useGravity()) r->binding().body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  const uint32_t before = m_Impl->matrix[a];
  if (collide) {
    m_Impl->matrix[a] |= 1u << b;
    m_Impl->matrix[b] |= 1u << a;
  } else {
    m_Impl->matrix[a] &= ~(1u << b);
    m_Impl->matrix[b] &= ~(1u << a);
  }
  if (m_Impl->matrix[a] != before) m_Impl->RefreshFilters();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (m_Impl->matrix[a] >> b) & 1u;
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const { return m_Impl->matrix[layer & 31]; }

void PhysicsWorld::SyncTransforms() { m_Impl->Sync(); }

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& out, bool hitTriggers, const Rigidbody* ignore) {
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
  if (!(len > 0.0f) || !(maxDistance > 0.0f) || !Finite(origin) || !Finite(direction) || !std::isfinite(maxDistance))
    return false;
  const bool hitTriggers = options.hitTriggers;
  const Rigidbody* ignore = options.ignore;
  if (options.syncTransforms) m_Impl->Sync();
  const Vec3 dir = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayCallback cb(from, to, layerMask, hitTriggers, ignore);
  m_Impl->world->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  out.point = FromBt(cb.m_hitPointWorld);
  out.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  out.distance = cb.m_closestHitFraction * maxDistance;
  out.collider = ColliderOf(cb.m_collisionObject, cb.m_Child);
  out.rigidbody = RigidbodyOf(cb.m_collisionObject);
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
  out.point = FromBt(cb.m_hitPointWorld);
  out.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  out.distance = cb.m_closestHitFraction * maxDistance;
  out.collider = ColliderOf(cb.m_hitCollisionObject, cb.m_Child);
  out.rigidbody = RigidbodyOf(cb.m_hitCollisionObject);
  return out.collider != nullptr;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   const QueryOptions& options) {
  std::vector<Collider*> out;
  if (!(radius > 0.0f) || !std::isfinite(radius) || !Finite(center)) return out;
  const bool hitTriggers = options.hitTriggers;
  if (options.syncTransforms) m_Impl->Sync();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  AabbCollector candidates;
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
  std::sort(out.begin(), out.end(),
            [](Collider* a, Collider* b) { return a->binding().sequence < b->binding().sequence; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// ---- stepping ----

void PhysicsWorldImpl::Sync() {
  for (Rigidbody* r : bodies) {
    BodyBinding& b = r->binding();
    const Transform& t = r->transform();
    if (r->gameObject().layer() != b.layer) {
      RemoveBodyFromWorld(*r);
      AddBodyToWorld(*r);
    }
    if (t.worldVersion() == b.syncedVersion) continue;
    // Moved in code: a kinematic body gets there in the next step (with the velocity of
    // the move), a dynamic one is placed there now.
    const btTransform pose = BodyPose(b, t.position(), t.rotation());
    b.body->setWorldTransform(pose);
    if (!r->isKinematic()) {
      b.body->setInterpolationWorldTransform(pose);
      b.body->activate(true);
    }
    if (b.body->getBroadphaseHandle()) world->updateSingleAabb(b.body.get());  // queries see it before the step
    b.syncedVersion = t.worldVersion();
  }
  // A shape rebuild can reorder nothing here: Detach/Attach keep the registry order.
  for (Collider* c : colliders) {
    ColliderBinding& b = c->binding();
    const Transform& t = c->transform();
    const bool moved = t.worldVersion() != b.syncedVersion;
    if (moved && AbsScale(t) != b.builtScale) b.shapeDirty = true;
    if (b.shapeDirty) {
      Detach(*c);
      Attach(*c);
      continue;
    }
    if (!b.inBodyShape && b.object && c->gameObject().layer() != b.builtLayer) {
      world->removeCollisionObject(b.object.get());
      b.builtLayer = c->gameObject().layer();
      world->addCollisionObject(b.object.get(), LayerGroup(b.builtLayer), MaskOf(b.builtLayer));
    }
    if (!moved) continue;
    b.syncedVersion = t.worldVersion();
    if (b.inBodyShape) {
      const btTransform local = ColliderLocalTransform(*c, *b.body);
      if (!NearlyEqualPose(local, b.localInBody)) {
        b.localInBody = local;
        RebuildBodyShape(*b.body);
      }
    } else if (b.object) {
      b.object->setWorldTransform(ColliderWorldTransform(*c));
      world->updateSingleAabb(b.object.get());
    }
  }
}

void PhysicsWorldImpl::Step(float dt) {
  if (!(dt > 0.0f)) return;
  Sync();
  for (Rigidbody* r : bodies) {
    BodyBinding& b = r->binding();
    b.preLinear = FromBt(b.body->getLinearVelocity());
    b.preAngular = FromBt(b.body->getAngularVelocity());
  }
  for (size_t i = 0; i < preStep.size(); ++i)
    if (preStep[i].fn) preStep[i].fn(dt);
  world->stepSimulation(dt, 0, dt);
  WritePoses();
  for (size_t i = 0; i < postStep.size(); ++i)
    if (postStep[i].fn) postStep[i].fn(dt);
  for (auto* list : {&preStep, &postStep})
    list->erase(std::remove_if(list->begin(), list->end(), [](const Callback& c) { return !c.fn; }), list->end());
  ProcessContacts();
}

void PhysicsWorldImpl::WritePoses() {
  // Parents before children, so a child body's world pose is not shifted by its parent's.
  std::vector<std::pair<int, Rigidbody*>> order;
  order.reserve(bodies.size());
  for (Rigidbody* r : bodies)
    if (!r->isKinematic()) order.emplace_back(Depth(r->transform()), r);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, r] : order) {
    BodyBinding& b = r->binding();
    // A sleeping root keeps its pose; a sleeping child is rewritten in case its parent moved.
    if (b.body->getActivationState() == ISLAND_SLEEPING && !r->transform().parent()) continue;
    Vec3 p;
    Quat q;
    ObjectPose(b, p, q);
    Transform& t = r->transform();
    t.SetPositionAndRotation(p, glm::normalize(q));
    b.syncedVersion = t.worldVersion();
    for (Collider* c : b.solids) c->binding().syncedVersion = c->transform().worldVersion();
    for (Collider* c : b.triggers) {
      ColliderBinding& cb = c->binding();
      cb.object->setWorldTransform(ColliderWorldTransform(*c));
      cb.syncedVersion = c->transform().worldVersion();
    }
  }
}

namespace {
constexpr int kContactGraceSteps = 2;

struct Touch {
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  bool touching = false;
  std::vector<ContactPoint> contacts;  // as seen by a, touching points only
  float impulse = 0.0f;
};

enum class EventKind { Enter, Exit, Collide };

struct Event {
  EventKind kind;
  std::pair<uint64_t, uint64_t> key;
  Collider* a;
  Collider* b;
  Rigidbody* bodyA;
  Rigidbody* bodyB;
  Touch touch;
};

Vec3 PreStepPointVelocity(Rigidbody* r, const Vec3& point) {
  if (!r) return Vec3(0.0f);
  const BodyBinding& b = r->binding();
  if (r->isKinematic()) return r->GetPointVelocity(point);
  const Vec3 rel = point - FromBt(b.body->getWorldTransform().getOrigin());
  return b.preLinear + glm::cross(b.preAngular, rel);
}

Collision MakeCollision(Collider& other, Rigidbody* otherBody, Rigidbody* selfBody, const Touch& t, bool flip) {
  Collision c;
  c.collider = &other;
  c.rigidbody = otherBody;
  c.gameObject = &other.gameObject();
  c.contacts = t.contacts;
  if (flip)
    for (ContactPoint& p : c.contacts) p.normal = -p.normal;
  c.impulse = t.impulse;
  const Vec3 at = c.contacts.empty() ? other.transform().position() : c.contacts[0].point;
  c.relativeVelocity = PreStepPointVelocity(otherBody, at) - PreStepPointVelocity(selfBody, at);
  return c;
}
}  // namespace

bool PhysicsWorldImpl::StillNear(const Collider& a, const Collider& b) {
  auto proxy = [](const Collider& c) -> btBroadphaseProxy* {
    const ColliderBinding& cb = c.binding();
    btCollisionObject* o = cb.inBodyShape && cb.body ? cb.body->binding().body.get() : cb.object.get();
    return o ? o->getBroadphaseHandle() : nullptr;
  };
  btBroadphaseProxy* pa = proxy(a);
  btBroadphaseProxy* pb = proxy(b);
  return pa && pb && broadphase.getOverlappingPairCache()->findPair(pa, pb) != nullptr;
}

void PhysicsWorldImpl::ProcessContacts() {
  std::map<std::pair<uint64_t, uint64_t>, Touch> now;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      Collider* c0 = ColliderOf(m->getBody0(), p.m_index0);
      Collider* c1 = ColliderOf(m->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->binding().world || !c1->binding().world) continue;
      const uint64_t s0 = c0->binding().sequence, s1 = c1->binding().sequence;
      const auto key = std::minmax(s0, s1);
      Touch& t = now[key];
      if (!t.a) {
        t.a = s0 < s1 ? c0 : c1;
        t.b = s0 < s1 ? c1 : c0;
        t.trigger = c0->isTrigger() || c1->isTrigger();
      }
      // A pair starts at a touching point (distance <= 0) and lasts while Bullet keeps any
      // point (within its breaking distance), so resting contacts that jitter around zero
      // do not enter again and again.
      if (p.getDistance() > 0.0f) continue;
      t.touching = true;
      if (t.trigger) continue;
      ContactPoint cp;
      const Vec3 towards0 = FromBt(p.m_normalWorldOnB);
      cp.normal = t.a == c0 ? towards0 : -towards0;
      cp.point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
      cp.separation = p.getDistance();
      t.contacts.push_back(cp);
      t.impulse += p.getAppliedImpulse();
    }
  }

  std::vector<Event> events;
  for (auto it = pairs.begin(); it != pairs.end();) {
    auto found = now.find(it->first);
    const bool same = found != now.end() && found->second.trigger == it->second.trigger;
    // Bullet drops a compound child's contact the moment the two boxes only touch (a body
    // resting exactly on the floor), so a pair whose objects are still side by side in the
    // broadphase survives a couple of steps without points.
    if (same) it->second.missing = 0;
    if (same ||
        (found == now.end() && StillNear(*it->second.a, *it->second.b) && ++it->second.missing <= kContactGraceSteps)) {
      ++it;
      continue;
    }
    if (it->second.trigger)
      events.push_back({EventKind::Exit,
                        it->first,
                        it->second.a,
                        it->second.b,
                        it->second.a->binding().body,
                        it->second.b->binding().body,
                        {}});
    it = pairs.erase(it);
  }
  for (auto& [key, t] : now) {
    if (pairs.count(key) || !t.touching) continue;
    Rigidbody* ra = t.a->binding().body;
    Rigidbody* rb = t.b->binding().body;
    if (t.trigger) {
      events.push_back({EventKind::Enter, key, t.a, t.b, ra, rb, {}});
    } else {
      pairs[key] = {t.a, t.b, false, 0};
      // Contacts between bodies that do not move by themselves are not reported.
      if (IsDynamic(ra) || IsDynamic(rb)) events.push_back({EventKind::Collide, key, t.a, t.b, ra, rb, std::move(t)});
    }
  }

  for (Event& e : events) {
    switch (e.kind) {
      case EventKind::Exit:
        Deliver(*e.a, e.bodyA, [&](Component& r) { r.OnTriggerExit(*e.b); });
        Deliver(*e.b, e.bodyB, [&](Component& r) { r.OnTriggerExit(*e.a); });
        break;
      case EventKind::Enter:
        // A pair counts from its enter on, so a collider removed before its enter was
        // delivered gets no exit either.
        if (!e.a->binding().world || !e.b->binding().world) break;
        pairs[e.key] = {e.a, e.b, true, 0};
        Deliver(*e.a, e.bodyA, [&](Component& r) { r.OnTriggerEnter(*e.b); });
        Deliver(*e.b, e.bodyB, [&](Component& r) { r.OnTriggerEnter(*e.a); });
        break;
      case EventKind::Collide: {
        if (!e.a->binding().world || !e.b->binding().world) break;
        const Collision forA = MakeCollision(*e.b, e.bodyB, e.bodyA, e.touch, false);
        const Collision forB = MakeCollision(*e.a, e.bodyA, e.bodyB, e.touch, true);
        Deliver(*e.a, e.bodyA, [&](Component& r) { r.OnCollisionEnter(forA); });
        Deliver(*e.b, e.bodyB, [&](Component& r) { r.OnCollisionEnter(forB); });
        break;
      }
    }
  }
}

void PhysicsWorldImpl::DeliverRemovalExits(Collider& c, Rigidbody* body) {
  std::vector<Pair> exits;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->second.a == &c || it->second.b == &c) {
      if (it->second.trigger) exits.push_back(it->second);
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pair& p : exits) {
    Rigidbody* ra = p.a == &c ? body : p.a->binding().body;
    Rigidbody* rb = p.b == &c ? body : p.b->binding().body;
    Deliver(*p.a, ra, [&](Component& r) { r.OnTriggerExit(*p.b); });
    Deliver(*p.b, rb, [&](Component& r) { r.OnTriggerExit(*p.a); });
  }
}

}  // namespace platform
