#pragma once
#include "platform/core/Component.h"

namespace game {

/// Keeps a scene's width in view on a narrow screen: the camera on this object gets at least
/// `m_MinHorizontalFov` across, widening its vertical field of view past `m_FieldOfView` when
/// the screen is too tall for it (a phone held upright).
class CameraWidthFit : public platform::Component {
 public:
  /// The vertical field of view on a screen wide enough (degrees).
  float m_FieldOfView = 46.0f;
  /// The least horizontal field of view at any shape (degrees).
  float m_MinHorizontalFov = 30.0f;

  /// The vertical field of view that shows both at `aspect` (width / height).
  static float VerticalFor(float fieldOfView, float minHorizontalFov, float aspect);
  void LateUpdate() override;
};

}  // namespace game
