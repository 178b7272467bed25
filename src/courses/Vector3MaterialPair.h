#pragma once
#include <memory>

#include "platform/core/Math.h"

namespace platform {
class Material;
}

namespace game {

/// A platform variant: its local scale and its material.
struct Vector3MaterialPair {
  platform::Vec3 m_Scale{1.0f};
  std::shared_ptr<platform::Material> m_Material;
};

}  // namespace game
