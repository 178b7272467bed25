/*
 * Builds each physics step's rotation from the starting rotation and one accumulated angle, so
 * rounding errors do not pile up in the quaternion.
 */
#include "courses/Spinner.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void Spinner::Awake() {
  if (!m_Rigidbody) m_Rigidbody = gameObject().GetComponent<platform::Rigidbody>();
  m_Base = transform().rotation();
}

void Spinner::FixedUpdate() {
  // Wrapped to keep the float small and precise: 359 plus 2 degrees becomes 1.
  m_Angle = std::fmod(m_Angle + m_DegreesPerSecond * platform::Time::deltaTime(), 360.0f);
  const platform::Quat q = platform::Euler(0.0f, m_Angle, 0.0f) * m_Base;
  if (platform::Rigidbody* body = m_Rigidbody.Get())
    body->MoveRotation(q);
  else
    transform().SetRotation(q);
}

}  // namespace game
