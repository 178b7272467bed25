/*
 * Looks the main camera up afresh on each call; without a match director or a camera, the result
 * is the identity rotation.
 */
#include "feedback/CameraFacing.h"

#include "match/GameManager.h"
#include "match/Utilities.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace game {

platform::Quat CameraFacing::RotationFor(const platform::Vec3& target) {
  GameManager* gm = GameManager::Instance;
  platform::Camera* cam = gm ? gm->mainCamera.Get() : nullptr;
  if (!cam) return platform::IdentityQuat();
  return Utilities::RotateToCameraOnlyAxis(target, cam->transform().position());
}

}  // namespace game
