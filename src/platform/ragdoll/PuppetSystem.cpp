#include "platform/ragdoll/internal/PuppetSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/ragdoll/PuppetBehaviour.h"
#include "platform/ragdoll/internal/PuppetImpl.h"

namespace platform {

PuppetSystem::PuppetSystem(Engine& engine) : m_Engine(engine) {}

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
  }
}

void PuppetSystem::Remove(PuppetBehaviour* puppet) {
  auto it = std::find(m_Puppets.begin(), m_Puppets.end(), puppet);
  if (it == m_Puppets.end()) return;
  m_Puppets.erase(it);
  if (m_Puppets.empty() && m_World) {
    RemoveStepCallback(*m_World, m_PreStep);
    RemoveStepCallback(*m_World, m_PostStep);
  }
}

void PuppetSystem::AddPart(const btCollisionObject* object, PuppetBehaviour* puppet, int part) {
  m_Parts[object] = PartKey{puppet, part};
}

void PuppetSystem::RemoveParts(PuppetBehaviour* puppet) {
  for (auto it = m_Parts.begin(); it != m_Parts.end();) {
    if (it->second.puppet == puppet)
      it = m_Parts.erase(it);
    else
      ++it;
  }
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
