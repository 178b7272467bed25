// The fixed step of the physics world: pushing moved transforms in, stepping Bullet,
// writing poses out, and turning contact manifolds into trigger and collision callbacks.
#include <algorithm>
#include <map>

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

}  // namespace

// ---- stepping ----

void PhysicsWorldImpl::Sync(bool beforeStep) {
  for (Rigidbody* r : bodies) {
    BodyBinding& b = r->binding();
    const Transform& t = r->transform();
    if (r->gameObject().layer() != b.layer) {
      Ungroup(*r);
      RemoveBodyFromWorld(*r);
      AddBodyToWorld(*r);
    }
    if (t.worldVersion() == b.syncedVersion) continue;
    // Moved in code: a kinematic body gets there in the next step (with the velocity of
    // the move), a dynamic one is placed there now.
    const btTransform pose = BodyPose(b, t.position(), t.rotation());
    b.body->setWorldTransform(pose);
    if (!r->isKinematic()) b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);  // a resting kinematic body too, or it would not get the move's velocity
    b.contactsCurrent = false;
    if (b.group) b.group->moved = true;
    // Queries see it before the step; the step itself refreshes the box of every awake body.
    if (!beforeStep && b.body->getBroadphaseHandle()) world->updateSingleAabb(b.body.get());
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
      if (c->isTrigger()) WakeTrigger(*c);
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
      if (c->isTrigger()) WakeTrigger(*c);
    }
  }
  PoseGroups(beforeStep);
}

void PhysicsWorldImpl::Step(float dt) {
  if (!(dt > 0.0f)) return;
  Sync(true);
  if (obstaclesChanged) RefreshContinuous();
  for (Rigidbody* r : bodies) {
    BodyBinding& b = r->binding();
    b.preLinear = FromBt(b.body->getLinearVelocity());
    b.preAngular = FromBt(b.body->getAngularVelocity());
  }
  for (size_t i = 0; i < preStep.size(); ++i)
    if (preStep[i].fn) preStep[i].fn(dt);
  // Grouped bodies are out of Bullet's world, which would keep their velocities otherwise.
  for (auto& g : groups)
    for (Rigidbody* r : g->members) r->binding().body->saveKinematicState(dt);
  manifoldsListed = false;  // the step makes new ones: listed again after it
  world->stepSimulation(dt, 0, dt);
  RestTriggers();  // before the poses come out: a body's move wakes its triggers again
  for (Rigidbody* r : bodies) r->binding().contactsCurrent = true;
  WritePoses();
  for (size_t i = 0; i < postStep.size(); ++i)
    if (postStep[i].fn) postStep[i].fn(dt);
  for (auto* list : {&preStep, &postStep})
    list->erase(std::remove_if(list->begin(), list->end(), [](const Callback& c) { return !c.fn; }), list->end());
  ProcessContacts();
  world->ReleasePredictiveContacts();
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
      WakeTrigger(*c);
    }
  }
}

namespace {
constexpr int kContactGraceSteps = 2;

struct Touch {
  std::vector<ContactPoint> contacts;  // as seen by the pair's first collider, touching points only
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
    if (cb.body && cb.body->binding().group) return cb.body->binding().group->object->getBroadphaseHandle();
    btCollisionObject* o = cb.inBodyShape && cb.body ? cb.body->binding().body.get() : cb.object.get();
    return o ? o->getBroadphaseHandle() : nullptr;
  };
  btBroadphaseProxy* pa = proxy(a);
  btBroadphaseProxy* pb = proxy(b);
  return pa && pb && broadphase.getOverlappingPairCache()->findPair(pa, pb) != nullptr;
}

void PhysicsWorldImpl::ProcessContacts() {
  // Every manifold point between two live colliders, then grouped by collider pair in key
  // order (stable, so a pair's points keep the manifolds' order).
  std::vector<ContactHit>& hits = contactHits;
  hits.clear();
  for (Rigidbody* r : bodies) r->binding().manifolds.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (const btCollisionObject* o : {m->getBody0(), m->getBody1()})
      if (BodyBinding* b = BindingOf(*o)) b->manifolds.push_back(m);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      Collider* c0 = ColliderOf(m->getBody0(), p.m_index0);
      Collider* c1 = ColliderOf(m->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->binding().world || !c1->binding().world) continue;
      const uint64_t s0 = c0->binding().sequence, s1 = c1->binding().sequence;
      hits.push_back({std::minmax(s0, s1), c0, c1, &p});
    }
  }
  manifoldsListed = true;
  std::stable_sort(hits.begin(), hits.end(), [](const ContactHit& x, const ContactHit& y) { return x.key < y.key; });

  struct Group {
    std::pair<uint64_t, uint64_t> key;
    size_t begin, end;
    Collider* a;
    Collider* b;
    bool trigger;
    // A pair starts at a touching point (distance <= 0) and lasts while Bullet keeps any
    // point (within its breaking distance), so resting contacts that jitter around zero do
    // not enter again and again.
    bool touching;
  };
  std::vector<Group> now;
  for (size_t i = 0; i < hits.size();) {
    const ContactHit& first = hits[i];
    const bool lower = first.c0->binding().sequence < first.c1->binding().sequence;
    Group g{first.key,
            i,
            i,
            lower ? first.c0 : first.c1,
            lower ? first.c1 : first.c0,
            first.c0->isTrigger() || first.c1->isTrigger(),
            false};
    for (; i < hits.size() && hits[i].key == g.key; ++i)
      g.touching = g.touching || hits[i].point->getDistance() <= 0.0f;
    g.end = i;
    now.push_back(g);
  }

  std::vector<Event> events;
  size_t g = 0;
  for (auto it = pairs.begin(); it != pairs.end();) {
    while (g < now.size() && now[g].key < it->first) ++g;
    const bool found = g < now.size() && now[g].key == it->first;
    const bool same = found && now[g].trigger == it->second.trigger;
    // Bullet drops a compound child's contact the moment the two boxes only touch (a body
    // resting exactly on the floor), so a pair whose objects are still side by side in the
    // broadphase survives a couple of steps without points.
    if (same) it->second.missing = 0;
    if (same || (!found && StillNear(*it->second.a, *it->second.b) && ++it->second.missing <= kContactGraceSteps)) {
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
  for (const Group& n : now) {
    if (!n.touching || pairs.count(n.key)) continue;
    Rigidbody* ra = n.a->binding().body;
    Rigidbody* rb = n.b->binding().body;
    if (n.trigger) {
      events.push_back({EventKind::Enter, n.key, n.a, n.b, ra, rb, {}});
      continue;
    }
    pairs[n.key] = {n.a, n.b, false, 0};
    // Contacts between bodies that do not move by themselves are not reported.
    if (!IsDynamic(ra) && !IsDynamic(rb)) continue;
    Touch t;
    for (size_t i = n.begin; i < n.end; ++i) {
      const btManifoldPoint& p = *hits[i].point;
      if (p.getDistance() > 0.0f) continue;
      t.contacts.push_back(ContactPointOf(p, n.a == hits[i].c0));
      t.impulse += p.getAppliedImpulse();
    }
    events.push_back({EventKind::Collide, n.key, n.a, n.b, ra, rb, std::move(t)});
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
