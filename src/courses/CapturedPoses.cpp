/*
 * Remembers where a list of bodies stood and puts them back one at a time, motionless. Capture and
 * Restore share only the index, so both must be given the same list in the same order. Before any
 * Capture, Restore finds no pose and returns nullptr.
 */
#include "courses/CapturedPoses.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void PlaceAtRest(platform::Rigidbody& body, const platform::Vec3& position, const platform::Quat& rotation) {
  body.Teleport(position, rotation);
  // Clearing both velocities keeps a body that was moving from carrying on from its new place.
  body.SetVelocity(platform::Vec3(0.0f));
  body.SetAngularVelocity(platform::Vec3(0.0f));
}

void CapturedPoses::Capture(const std::vector<platform::Ref<platform::Rigidbody>>& bodies) {
  // Sized to the whole list, with default poses for missing bodies, so that index i means the same
  // body everywhere.
  m_Positions.assign(bodies.size(), platform::Vec3(0.0f));
  m_Rotations.assign(bodies.size(), platform::IdentityQuat());
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (platform::Rigidbody* body = bodies[i].Get()) {
      m_Positions[i] = body->transform().position();
      m_Rotations[i] = body->transform().rotation();
    }
  }
}

platform::Rigidbody* CapturedPoses::Restore(const std::vector<platform::Ref<platform::Rigidbody>>& bodies,
                                            size_t i) const {
  platform::Rigidbody* body = i < bodies.size() && i < m_Positions.size() ? bodies[i].Get() : nullptr;
  if (body) PlaceAtRest(*body, m_Positions[i], m_Rotations[i]);
  return body;
}

}  // namespace game
