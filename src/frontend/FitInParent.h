#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace game {

/// Scales a panel down (never up) so its rectangle fits its parent's with a margin: a panel
/// made for a portrait screen stays whole on a landscape one.
class FitInParent : public platform::Component {
 public:
  platform::Ref<platform::RectTransform> m_Rect;
  /// Share of the parent's width and height the panel may take.
  float m_Margin = 0.96f;

  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void Fit();
};

}  // namespace game
