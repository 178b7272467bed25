#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace game {

class RectTransformLerp;

/// Gives a slider's shown pose one place on a portrait screen and another on a landscape one
/// (a podium button below the podium when the screen is tall, beside it when it is wide).
class OrientationPose : public platform::Component {
 public:
  platform::Ref<RectTransformLerp> m_Slider;
  platform::Vec2 m_PortraitAnchor{0.5f, 0.0f};
  platform::Vec2 m_PortraitPosition{0.0f};
  platform::Vec2 m_LandscapeAnchor{1.0f, 0.0f};
  platform::Vec2 m_LandscapePosition{0.0f};

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  /// Sets the shown pose for the parent's shape now (and the panel, when it stands shown).
  void Apply();
};

}  // namespace game
