#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace game {

/// Spins a UI rectangle about the screen axis at a constant rate (only the z of m_Speed).
class UIAutoRotate : public platform::Component {
 public:
  /// Degrees per second; x and y are ignored.
  platform::Vec3 m_Speed{0.0f};

  void Start() override;
  void Update() override;

 private:
  platform::Ref<platform::RectTransform> m_RectTransform;
  platform::Vec3 m_Rotation{0.0f};
};

}  // namespace game
