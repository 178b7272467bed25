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

bool PuppetSystem::MayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  if (m_Parts.empty()) return true;
  auto ia = m_Parts.find(a);
  auto ib = m_Parts.find(b);
  if (ia == m_Parts.end() && ib == m_Parts.end()) return true;
  if (ia != m_Parts.end() && ib != m_Parts.end()) return ia->second.puppet != ib->second.puppet;
  if (ia == m_Parts.end()) {
    std::swap(a, b);
    std::swap(ia, ib);
  }
  // `a` is a part, `b` is not.
  PuppetBehaviour* puppet = ia->second.puppet;
  auto carrier = m_Carriers.find(b);
  if (carrier != m_Carriers.end() && carrier->second == puppet) return false;
  // A kinematic part cannot be pushed by static geometry; unless that contact is to wake the
  // puppet, the pair is pure cost. (Flag changes re-add the body, so this is asked again.)
  if (a->isKinematicObject() && b->isStaticObject() && !puppet->settings().activateOnStaticCollisions) return false;
  return true;
}

void PuppetSystem::SetCarrier(PuppetBehaviour* puppet, const btCollisionObject* carrier) {
  for (auto it = m_Carriers.begin(); it != m_Carriers.end();) {
    if (it->second == puppet)
      it = m_Carriers.erase(it);
    else
      ++it;
  }
  if (carrier) {
    m_Carriers[carrier] = puppet;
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
  if (m_Puppets.empty() && m_World) {
    RemoveStepCallback(*m_World, m_PreStep);
    RemoveStepCallback(*m_World, m_PostStep);
    RemoveFilter();
  }
}

void PuppetSystem::AddParts(PuppetBehaviour* puppet, const btCollisionObject* const* objects, int count) {
  for (int i = 0; i < count; ++i) m_Parts[objects[i]] = PartKey{puppet, i};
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
  for (auto it = m_Parts.begin(); it != m_Parts.end();) {
    if (it->second.puppet == puppet)
      it = m_Parts.erase(it);
    else
      ++it;
  }
  SetCarrier(puppet, nullptr);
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
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    auto ia = m_Parts.find(a);
    auto ib = m_Parts.find(b);
    const bool partA = ia != m_Parts.end();
    const bool partB = ib != m_Parts.end();
    if (!partA && !partB) continue;
    if (partA && partB && ia->second.puppet == ib->second.puppet) continue;
    float impulse = 0.0f;
    bool touching = false;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      impulse += pt.getAppliedImpulse();
      touching = touching || pt.getDistance() <= 0.01f;
    }
    if (!touching && impulse <= 0.0f) continue;
    if (partA) ia->second.puppet->m_Impl->OnContact(ia->second.part, b, impulse);
    if (partB) ib->second.puppet->m_Impl->OnContact(ib->second.part, a, impulse);
  }
  // A listener may disable a puppet (and so edit the list) while balance is settled.
  const std::vector<PuppetBehaviour*> puppets = m_Puppets;
  for (PuppetBehaviour* p : puppets)
    if (std::find(m_Puppets.begin(), m_Puppets.end(), p) != m_Puppets.end()) p->m_Impl->AfterStep(dt);
}

void PuppetSystem::BeforeRender() {
  for (PuppetBehaviour* p : m_Puppets) p->m_Impl->MapToSkeleton();
}

}  // namespace platform
