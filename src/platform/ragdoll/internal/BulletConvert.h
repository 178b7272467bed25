/*
 * Converts vectors, quaternions and rigid transforms between glm and Bullet, component by
 * component, with no change of axes or units.
 */
#pragma once
// glm <-> Bullet conversions for the ragdoll's own code.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/Math.h"

namespace platform {

inline btVector3 ToBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(const Vec3& p, const Quat& q) { return btTransform(ToBullet(q), ToBullet(p)); }
inline Vec3 FromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
// The glm constructor takes w first, while Bullet's takes it last.
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace platform
