#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerDownHandler.h"

namespace platform {
class RectTransform;
}

namespace game {

/// A horizontal 0–1 slider: a press or a drag anywhere on its track sets the value under the
/// finger; the fill and the knob follow.
class UISlider : public platform::Component, public platform::IPointerDownHandler, public platform::IDragHandler {
 public:
  platform::Ref<platform::RectTransform> track;
  platform::Ref<platform::RectTransform> fill;
  platform::Ref<platform::RectTransform> knob;
  platform::Event<float> onValueChanged;

  float value() const { return m_Value; }
  /// Moves the slider without raising onValueChanged (showing a stored value).
  void SetValueWithoutNotify(float value);
  void SetValue(float value);

  void OnPointerDown(const platform::PointerEventData& eventData) override;
  void OnDrag(const platform::PointerEventData& eventData) override;

 private:
  void Follow(const platform::PointerEventData& eventData);
  void Layout();

  float m_Value = 1.0f;
};

}  // namespace game
