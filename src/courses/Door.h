#pragma once
#include <vector>

#include "courses/CapturedPoses.h"
#include "platform/core/Object.h"

namespace platform {
class Rigidbody;
}

namespace game {

/// One door of a door wall: the bodies it is made of and their captured poses.
struct Door {
  std::vector<platform::Ref<platform::Rigidbody>> m_Rigidbodys;

  void Init();
  /// Back to the captured pose, pushable, on `collisionLayer`.
  void Reset(int collisionLayer);
  /// Frozen in place on `collisionLayer`.
  void SetAsHardDoor(int collisionLayer);

 private:
  CapturedPoses m_RigidbodysPoses;
};

}  // namespace game
