/*
 * Picks an anchor and a position by comparing the parent's width with its height, and writes them
 * into the slider's shown pose; a square parent counts as portrait.
 */
#include "frontend/OrientationPose.h"

#include "frontend/RectTransformLerp.h"

namespace game {

void OrientationPose::Apply() {
  RectTransformLerp* slider = m_Slider.Get();
  platform::RectTransform* shown = slider ? slider->showPos.Get() : nullptr;
  platform::RectTransform* parent = shown ? shown->parentRect() : nullptr;
  if (!parent) return;
  const platform::UIRect room = parent->rect();
  const bool landscape = room.width > room.height;
  const platform::Vec2 anchor = landscape ? m_LandscapeAnchor : m_PortraitAnchor;
  const platform::Vec2 position = landscape ? m_LandscapePosition : m_PortraitPosition;
  // Written only on a change of shape, so a still screen is not laid out again.
  if (shown->anchorMin() == anchor && shown->anchoredPosition() == position) return;
  // Size and pivot carry over, so the place alone changes.
  const platform::Vec2 size = shown->sizeDelta();
  shown->Set(anchor, anchor, shown->pivot(), position, size);
  platform::RectTransform* panel = slider->rectTransform.Get();
  // A panel set to hide keeps its own place for now.
  if (panel && !slider->hide) panel->Set(anchor, anchor, shown->pivot(), position, size);
}

}  // namespace game
