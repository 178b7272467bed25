/*
 * Turns presses and drags on the track into a value from 0 to 1. Both handlers go through Follow
 * to SetValue, which clamps, moves the fill and knob, and raises onValueChanged if the stored
 * value changed.
 */
#include "frontend/UISlider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace game {

void UISlider::SetValueWithoutNotify(float value) {
  m_Value = std::clamp(value, 0.0f, 1.0f);
  Layout();
}

void UISlider::SetValue(float value) {
  const float before = m_Value;
  SetValueWithoutNotify(value);
  if (m_Value != before) onValueChanged.Invoke(m_Value);
}

void UISlider::OnPointerDown(const platform::PointerEventData& eventData) { Follow(eventData); }
void UISlider::OnDrag(const platform::PointerEventData& eventData) { Follow(eventData); }

void UISlider::Follow(const platform::PointerEventData& eventData) {
  platform::RectTransform* t = track.Get();
  if (!t) return;
  const platform::UIRect r = t->rect();
  // A track without width would make the division below fail.
  if (r.width <= 0.0f) return;
  // On a 200-unit track, 67 units in gives 6.7, rounded to 7, so 0.35.
  const platform::Vec2 local = t->WorldToLocal(eventData.position);
  // Steps of 5 %: a finger cannot hit finer ones, and the stored values stay short.
  SetValue(std::round((local.x - r.x) / r.width * 20.0f) / 20.0f);
}

void UISlider::Layout() {
  if (platform::RectTransform* f = fill.Get()) f->SetAnchorMax(platform::Vec2(m_Value, 1.0f));
  if (platform::RectTransform* k = knob.Get()) {
    k->SetAnchorMin(platform::Vec2(m_Value, 0.5f));
    k->SetAnchorMax(platform::Vec2(m_Value, 0.5f));
  }
}

}  // namespace game
