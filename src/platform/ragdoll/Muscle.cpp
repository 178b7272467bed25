/*
 * Passes hits on one body part to its puppet, which does the work.
 */
#include "platform/ragdoll/Muscle.h"

#include "platform/ragdoll/PuppetBehaviour.h"

namespace platform {

PuppetBehaviour* Muscle::puppet() const { return m_Puppet.Get(); }

Muscle::Muscle(PuppetBehaviour* puppet, RagdollPart part) : m_Puppet(puppet), m_Part(part) {}

void Muscle::Hit(float unpin, const Vec3& force, const Vec3& position) {
  // Once the puppet is gone, a hit does nothing.
  if (PuppetBehaviour* p = m_Puppet.Get()) p->HitPart(m_Part, unpin, force, position);
}

}  // namespace platform
