#include "platform/ragdoll/internal/PuppetSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/ragdoll/PuppetBehaviour.h"
#include "platform/ragdoll/internal/PuppetImpl.h"

namespace platform {

// Bullet rigid bodies ignore setIgnoreCollisionCheck (only constraint links count), so the
// puppet's own pairs are refused where pairs are made: in front of the world's own filter.
struct PuppetSystem::PairFilter : btOverlapFilterCallback {
  PairFilter(PuppetSystem& system, btOverlapFilterCallback* next) : system(system), next(next) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (next) {
      if (!next->needBroadphaseCollision(p0, p1)) return false;
    } else if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
               !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
      return false;
    }
    return system.MayCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                             static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
  PuppetSystem& system;
  btOverlapFilterCallback* next;
};

PuppetSystem::PuppetSystem(Engine& engine) : m_Engine(engine) {}

void PuppetSystem::InstallFilter() {
  btOverlappingPairCache* pairs = BulletWorld(*m_World)->getBroadphase()->getOverlappingPairCache();
  m_PreviousFilter = pairs->getOverlapFilterCallback();
  m_Filter = std::make_unique<PairFilter>(*this, m_PreviousFilter);
  pairs->setOverlapFilterCallback(m_Filter.get());
}

void PuppetSystem::RemoveFilter() {
  btOverlappingPairCache* pairs = BulletWorld(*m_World)->getBroadphase()->getOverlappingPairCache();
  // Someone chained a filter in front of ours: leave ours in place (it passes everything
  // through once no puppet is left) rather than pull it from under them.
  if (pairs->getOverlapFilterCallback() != m_Filter.get()) return;
  pairs->setOverlapFilterCallback(m_PreviousFilter);
  m_Filter.reset();
}

PuppetSystem::PartKey PuppetSystem::PartOf(const btCollisionObject* object) const {
  const int tag = object->getUserIndex2();
  const int slot = tag / kPartStride;
  if (tag < kPartStride || slot > static_cast<int>(m_Slots.size())) return {};
  return {m_Slots[static_cast<size_t>(slot - 1)], tag % kPartStride};
}

PuppetBehaviour* PuppetSystem::CarriedBy(const btCollisionObject* object) const {
  const int slot = object->getUserIndex3();
  if (slot < 1 || slot > static_cast<int>(m_Slots.size())) return nullptr;
  return m_Slots[static_cast<size_t>(slot - 1)];
}

int PuppetSystem::SlotOf(PuppetBehaviour* puppet) {
  auto it = std::find(m_Slots.begin(), m_Slots.end(), puppet);
  if (it == m_Slots.end()) it = std::find(m_Slots.begin(), m_Slots.end(), nullptr);
  if (it == m_Slots.end()) it = m_Slots.insert(m_Slots.end(), nullptr);
  *it = puppet;
  return static_cast<int>(it - m_Slots.begin()) + 1;
}

bool PuppetSystem::MayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  PartKey pa = PartOf(a);
  PartKey pb = PartOf(b);
  if (!pa.puppet && !pb.puppet) return true;
  // Two kinematic parts cannot push each other, and their runners' capsules already keep
  // them apart: brushing limbs in a crowd would wake body after body, each woken one then
  // shoving its neighbours awake. A simulated part, an obstacle or a hit wakes a runner.
  // (A mode change re-adds the parts, so the pair is asked again.)
  if (pa.puppet && pb.puppet) return pa.puppet != pb.puppet && !(a->isKinematicObject() && b->isKinematicObject());
  if (!pa.puppet) {
    std::swap(a, b);
    std::swap(pa, pb);
  }
  // `a` is a part, `b` is not.
  PuppetBehaviour* puppet = pa.puppet;
  if (CarriedBy(b) == puppet) return false;
  // A kinematic part cannot be pushed by static geometry; unless that contact is to wake the
  // puppet, the pair is pure cost. (Flag changes re-add the body, so this is asked again.)
  if (a->isKinematicObject() && b->isStaticObject() && !puppet->settings().activateOnStaticCollisions) return false;
  return true;
}

void PuppetSystem::Tag(PuppetBehaviour* puppet, btCollisionObject* object, bool carrier, int value) {
  if (carrier)
    object->setUserIndex3(value);
  else
    object->setUserIndex2(value);
  m_Tagged.push_back({puppet, Ref<Rigidbody>(RigidbodyOf(object)), carrier});
}

void PuppetSystem::Untag(PuppetBehaviour* puppet, bool carrier) {
  for (auto it = m_Tagged.begin(); it != m_Tagged.end();) {
    if (it->carrier != carrier || it->puppet != puppet) {
      ++it;
      continue;
    }
    if (Rigidbody* body = it->body.Get()) {
      btRigidBody* object = BulletBody(*body);
      if (carrier)
        object->setUserIndex3(-1);
      else
        object->setUserIndex2(-1);
    }
    it = m_Tagged.erase(it);
  }
}

void PuppetSystem::SetCarrier(PuppetBehaviour* puppet, btCollisionObject* carrier) {
  Untag(puppet, true);
  if (carrier) {
    Tag(puppet, carrier, true, SlotOf(puppet));
    PurgePairs();
  }
}

// The step callbacks go when the last puppet leaves; the scene is cleared before the
// services, so by now there are none left.
PuppetSystem::~PuppetSystem() = default;

void PuppetSystem::Add(PuppetBehaviour* puppet) {
  if (std::find(m_Puppets.begin(), m_Puppets.end(), puppet) != m_Puppets.end()) return;
  m_Puppets.push_back(puppet);
  if (m_Puppets.size() == 1) {
    m_World = &m_Engine.Service<PhysicsWorld>();
    m_PreStep = AddPreStepCallback(*m_World, [this](float dt) { PreStep(dt); });
    m_PostStep = AddPostStepCallback(*m_World, [this](float dt) { PostStep(dt); });
    if (!m_Filter) InstallFilter();
  }
}

void PuppetSystem::Remove(PuppetBehaviour* puppet) {
  auto it = std::find(m_Puppets.begin(), m_Puppets.end(), puppet);
  if (it == m_Puppets.end()) return;
  m_Puppets.erase(it);
  ++m_Removals;
  if (m_Puppets.empty() && m_World) {
    RemoveStepCallback(*m_World, m_PreStep);
    RemoveStepCallback(*m_World, m_PostStep);
    RemoveFilter();
  }
}

void PuppetSystem::AddParts(PuppetBehaviour* puppet, btCollisionObject* const* objects, int count) {
  const int slot = SlotOf(puppet);
  for (int i = 0; i < count && i < kPartStride; ++i) Tag(puppet, objects[i], false, slot * kPartStride + i);
  PurgePairs();
}

void PuppetSystem::PurgePairs() {
  // Pairs made while the filter did not know these objects yet (a body pairs up as it joins).
  struct Purge : btOverlapCallback {
    explicit Purge(const btOverlapFilterCallback& filter) : filter(filter) {}
    bool processOverlap(btBroadphasePair& pair) override {
      return !filter.needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }
    const btOverlapFilterCallback& filter;
  };
  if (!m_Filter) return;
  btDiscreteDynamicsWorld* world = BulletWorld(*m_World);
  Purge purge(*m_Filter);
  world->getBroadphase()->getOverlappingPairCache()->processAllOverlappingPairs(&purge, world->getDispatcher());
}

void PuppetSystem::RemoveParts(PuppetBehaviour* puppet) {
  Untag(puppet, false);
  SetCarrier(puppet, nullptr);
  auto slot = std::find(m_Slots.begin(), m_Slots.end(), puppet);
  if (slot != m_Slots.end()) *slot = nullptr;
}

void PuppetSystem::PreStep(float dt) {
  for (PuppetBehaviour* p : m_Puppets) p->m_Impl->Drive(dt);
}

void PuppetSystem::PostStep(float dt) {
  for (PuppetBehaviour* p : m_Puppets) p->m_Impl->BeginContacts();
  // Manifolds come in the dispatcher's (deterministic) order.
  btDispatcher* dispatcher = BulletWorld(*m_World)->getDispatcher();
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    // A group's object has a manifold per child it touches with: its points name the part.
    const btCollisionObject* a = MemberObject(m->getBody0(), m->getContactPoint(0).m_index0);
    const btCollisionObject* b = MemberObject(m->getBody1(), m->getContactPoint(0).m_index1);
    const PartKey ia = PartOf(a);
    const PartKey ib = PartOf(b);
    const bool partA = ia.puppet != nullptr;
    const bool partB = ib.puppet != nullptr;
    if (!partA && !partB) continue;
    if (partA && partB && ia.puppet == ib.puppet) continue;
    float impulse = 0.0f;
    float depth = 0.0f;
    bool touching = false;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      impulse += pt.getAppliedImpulse();
      depth = std::max(depth, -pt.getDistance());
      touching = touching || pt.getDistance() <= 0.01f;
    }
    if (!touching && impulse <= 0.0f) continue;
    if (partA) ia.puppet->m_Impl->OnContact(ia.part, b, impulse, depth, partB);
    if (partB) ib.puppet->m_Impl->OnContact(ib.part, a, impulse, depth, partA);
  }
  // A listener may disable a puppet (and so edit the list) while balance is settled; only
  // after a removal is each one looked up, which would cost the square of the crowd.
  const std::vector<PuppetBehaviour*> puppets = m_Puppets;
  const uint64_t removals = m_Removals;
  for (PuppetBehaviour* p : puppets)
    if (m_Removals == removals || std::find(m_Puppets.begin(), m_Puppets.end(), p) != m_Puppets.end())
      p->m_Impl->AfterStep(dt);
}

void PuppetSystem::BeforeRender() {
  for (PuppetBehaviour* p : m_Puppets) p->m_Impl->MapToSkeleton();
}

}  // namespace platform
