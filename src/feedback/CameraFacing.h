#pragma once
#include "platform/core/Math.h"

namespace game {

/// The rotation that turns a marker over `target` to the match director's main camera
/// about the vertical axis only (also while the podium camera renders).
class CameraFacing {
 public:
  static platform::Quat RotationFor(const platform::Vec3& target);
};

}  // namespace game
