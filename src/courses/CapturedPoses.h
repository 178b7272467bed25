#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Rigidbody;
}

namespace game {

/// Places a body at once, at rest: through the body, so a dynamic one is placed too.
void PlaceAtRest(platform::Rigidbody& body, const platform::Vec3& position, const platform::Quat& rotation);

/// The world poses of a list of bodies, captured once and put back at every reset.
class CapturedPoses {
 public:
  void Capture(const std::vector<platform::Ref<platform::Rigidbody>>& bodies);
  /// Puts body i back at rest at its captured pose; nullptr (and nothing done) when it is gone.
  platform::Rigidbody* Restore(const std::vector<platform::Ref<platform::Rigidbody>>& bodies, size_t i) const;

 private:
  std::vector<platform::Vec3> m_Positions;
  std::vector<platform::Quat> m_Rotations;
};

}  // namespace game
