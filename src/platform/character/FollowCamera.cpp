/*
 * Each late frame picks a camera position, eased or snapped, pulls it in front of walls, then
 * aims. Aiming comes last because it reads the position just written. The eased path starts from
 * the clipped position, so walls pull the camera in at once but it drifts back out gradually.
 */
#include "platform/character/FollowCamera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Vec3 FollowCamera::ClipAgainstWalls(const Vec3& wanted) const {
  const Transform* t = target.Get();
  PhysicsWorld* world = scene().engine().TryService<PhysicsWorld>();
  if (!t || !world) return wanted;
  const Vec3 pivot = t->position() + kUp * m_PivotHeight;
  const Vec3 toCamera = wanted - pivot;
  const float distance = glm::length(toCamera);
  // Too short to give a direction, and the division below needs a nonzero length.
  if (distance < 1e-4f) return wanted;
  const Rigidbody* own = t->gameObject().GetComponentInParent<Rigidbody>();
  RaycastHit hit;
  if (!world->SphereCast(pivot, m_CollisionRadius, toCamera, distance, m_CollisionLayerMask, hit, false, own))
    return wanted;
  // With 6 m wanted and a hit after 3 m, the camera stops halfway along the line.
  return pivot + toCamera / distance * hit.distance;
}

void FollowCamera::Face() {
  const Transform* t = target.Get();
  if (!t) return;
  const Vec3 look = t->position() + m_LookOffset - transform().position();
  if (glm::dot(look, look) > 1e-8f) transform().SetRotation(LookRotation(look, kUp));
}

void FollowCamera::SetTarget(Transform* t) { target = t; }

void FollowCamera::SnapToTarget() {
  const Transform* t = target.Get();
  if (!t) return;
  // Marks this target as handled, so the next LateUpdate eases instead of snapping again.
  m_LastTarget = target;
  transform().SetPosition(ClipAgainstWalls(t->position() + m_Offset));
  Face();
}

void FollowCamera::LateUpdate() {
  const Transform* t = target.Get();
  if (!t) return;
  if (target != m_LastTarget) {
    SnapToTarget();
    return;
  }
  // Frame-rate independent easing towards the place behind the target.
  const float blend = 1.0f - std::exp(-m_FollowSharpness * Time::deltaTime());
  const Vec3 here = transform().position();
  const Vec3 wanted = t->position() + m_Offset;
  // At sharpness 6, a 0.1 s frame closes about 45% of the gap.
  transform().SetPosition(ClipAgainstWalls(here + (wanted - here) * blend));
  Face();
}

}  // namespace platform
