#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class Transform;

/// Follows `target` from behind and above (a world-space offset, so the view keeps looking
/// down the course along +Z), looking a little ahead of it. The camera sits no deeper than
/// the first wall between the target and it (sphere cast). Moves in LateUpdate, after the
/// characters; jumps straight to its place whenever the target changes.
class FollowCamera : public Component {
 public:
  /// The followed transform; while absent the camera stays where it is.
  Ref<Transform> target;
  void SetTarget(Transform* t);

  /// Camera position relative to the target, world axes, metres.
  Vec3 m_Offset{0.0f, 4.8f, -5.6f};
  /// Point looked at, relative to the target.
  Vec3 m_LookOffset{0.0f, 0.6f, 2.5f};
  /// Cast from this height above the target towards the camera.
  float m_PivotHeight = 1.0f;
  /// How fast the camera closes the gap (1/s; higher is stiffer).
  float m_FollowSharpness = 6.0f;
  /// Radius of the wall cast (metres) and the layers it stops at.
  float m_CollisionRadius = 0.3f;
  uint32_t m_CollisionLayerMask = 0xffffffffu;

  /// Puts the camera at its place behind the target now.
  void SnapToTarget();

  void LateUpdate() override;

 private:
  Vec3 ClipAgainstWalls(const Vec3& wanted) const;
  void Face();

  Ref<Transform> m_LastTarget;
};

}  // namespace platform
