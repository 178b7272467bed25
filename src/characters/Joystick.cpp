/*
 * Turns pointer events into a stick vector plus click and drag events. Positions are first brought
 * into canvas units, the drag start becomes the centre, and later positions are clamped around it.
 * Press and drag are tracked apart, so each can be closed on its own.
 */
#include "characters/Joystick.h"

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::Vec2;

Vec2 Joystick::ToCanvasUnits(const Vec2& screenPosition) const {
  // Without a scaler the scale is 1. At scale 2, a touch at (600, 400) becomes (300, 200).
  const platform::RectTransform* root = canvasScaler.Get();
  const platform::Vec3 s = root ? root->localScale() : platform::Vec3(1.0f);
  return Vec2(screenPosition.x / s.x, screenPosition.y / s.y);
}

void Joystick::ShowImages(bool show) {
  if (platform::Image* img = tapBackgroundImg.Get()) img->SetEnabled(show);
  if (platform::Image* img = tapStickImg.Get()) img->SetEnabled(show);
}

void Joystick::Update() {
  // Unscaled time keeps the click limit the same when game time is slowed or paused.
  if (isPointerDown) clickDetectionTimer += platform::Time::unscaledDeltaTime();
}

void Joystick::OnPointerDown(const platform::PointerEventData&) {
  isPointerDown = true;
  onPointerDown.Invoke();
}

void Joystick::OnPointerUp(const platform::PointerEventData&) { PointerUp(); }

void Joystick::PointerUp() {
  isPointerDown = false;
  // This test reads the drag flag and timer of the finished press, so both are reset only
  // afterwards.
  if (!isDragged && clickDetectionTimer < clickDetectionTime) onPointerClick.Invoke();
  isDragged = false;
  clickDetectionTimer = 0.0f;
}

void Joystick::OnBeginDrag(const platform::PointerEventData& eventData) {
  isDragged = true;
  isDrag = true;
  ShowImages(true);
  beginDragPosition = ToCanvasUnits(eventData.position);
  if (platform::RectTransform* r = tapBackgroundRect.Get()) r->SetAnchoredPosition(beginDragPosition);
  if (platform::RectTransform* r = tapStickRect.Get()) r->SetAnchoredPosition(beginDragPosition);
  onBeginDrag.Invoke();
}

void Joystick::OnDrag(const platform::PointerEventData& eventData) {
  dragPosition = ToCanvasUnits(eventData.position);
  Vec2 offset = dragPosition - beginDragPosition;
  const float len = glm::length(offset);
  // With maxRange 120, an offset of (240, 0) is cut to (120, 0) and value becomes (1, 0).
  if (len > maxRange && len > 0.0f) offset *= maxRange / len;
  dragPosition = beginDragPosition + offset;
  deltaPosition = offset;
  value = deltaPosition / maxRange;
  valueMagnitude = glm::length(value);
  if (platform::RectTransform* r = tapStickRect.Get()) r->SetAnchoredPosition(dragPosition);
  onDrag.Invoke();
}

void Joystick::OnEndDrag(const platform::PointerEventData&) { EndDrag(); }

void Joystick::EndDrag() {
  value = Vec2(0.0f);
  valueMagnitude = 0.0f;
  ShowImages(false);
  isDrag = false;
  onEndDrag.Invoke();
}

void Joystick::OnDisable() {
  // Closes a touch that is still open, so value does not keep its last push.
  if (isPointerDown) PointerUp();
  if (isDrag) EndDrag();
}

}  // namespace game
