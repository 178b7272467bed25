#include "platform/physics/internal/DynamicsWorld.h"

#include <algorithm>

#include "platform/physics/internal/PhysicsInternal.h"

namespace platform {

// Here the solver has given every body its velocity for the step and nothing has moved
// yet: a body held back here never covers more than the limit allows, not even once.
void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    const btVector3 v = body->getLinearVelocity();
    const btScalar speed = v.length();
    if (BodyBinding* b = BindingOf(*body)) b->peakSpeed = std::max(b->peakSpeed, static_cast<float>(speed));
    if (speed > maxSpeed) body->setLinearVelocity(v * (maxSpeed / speed));
    const btVector3 w = body->getAngularVelocity();
    const btScalar spin = w.length();
    if (spin > maxAngularSpeed) body->setAngularVelocity(w * (maxAngularSpeed / spin));
  }
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

}  // namespace platform
