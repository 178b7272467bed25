/*
 * Turns finger events into a steering vector and tap clicks. Each press is kept in m_Presses with
 * its own timer and drag mark, while a single steering pointer owns the stick from OnBeginDrag
 * until EndDrag. Releasing a press and ending a drag are separate paths, so a finger that steered
 * needs both events to clear its state.
 */
#include "characters/Joystick.h"

#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::Vec2;

Vec2 Joystick::ToCanvasUnits(const Vec2& screenPosition) const {
  const platform::RectTransform* root = canvasScaler.Get();
  // At a canvas scale of 2, a screen x of 300 becomes 150; without a root the position passes
  // through unscaled.
  const platform::Vec3 s = root ? root->localScale() : platform::Vec3(1.0f);
  return Vec2(screenPosition.x / s.x, screenPosition.y / s.y);
}

void Joystick::ShowImages(bool show) {
  if (platform::Image* img = tapBackgroundImg.Get()) img->SetEnabled(show);
  if (platform::Image* img = tapStickImg.Get()) img->SetEnabled(show);
}

void Joystick::Update() {
  for (Press& p : m_Presses) p.timer += platform::Time::unscaledDeltaTime();
  if (!m_Presses.empty()) clickDetectionTimer = m_Presses.back().timer;
}

void Joystick::OnPointerDown(const platform::PointerEventData& eventData) {
  // A finger's press that never saw its release is replaced, not doubled.
  std::erase_if(m_Presses, [&](const Press& p) { return p.pointerId == eventData.pointerId; });
  m_Presses.push_back({eventData.pointerId, 0.0f, false});
  isPointerDown = true;
  isDragged = false;
  clickDetectionTimer = 0.0f;
  onPointerDown.Invoke();
}

void Joystick::OnPointerUp(const platform::PointerEventData& eventData) {
  // A release with no listed press, such as one already dropped by OnDisable, is ignored.
  for (size_t i = 0; i < m_Presses.size(); ++i)
    if (m_Presses[i].pointerId == eventData.pointerId) return Release(i);
}

void Joystick::PointerUp() {
  while (!m_Presses.empty()) Release(m_Presses.size() - 1);
}

void Joystick::Release(size_t press) {
  // Copied because the erase below removes the entry the click test still needs.
  const Press p = m_Presses[press];
  m_Presses.erase(m_Presses.begin() + static_cast<std::ptrdiff_t>(press));
  if (!p.dragged && p.timer < clickDetectionTime) onPointerClick.Invoke();
  isPointerDown = !m_Presses.empty();
  isDragged = isPointerDown && m_Presses.back().dragged;
  clickDetectionTimer = isPointerDown ? m_Presses.back().timer : 0.0f;
}

void Joystick::OnBeginDrag(const platform::PointerEventData& eventData) {
  // Marked even while another finger steers, so this press no longer counts as a tap on release.
  for (Press& p : m_Presses)
    if (p.pointerId == eventData.pointerId) p.dragged = true;
  isDragged = !m_Presses.empty() && m_Presses.back().dragged;
  if (isDrag) return;  // another finger steers
  m_SteeringPointer = eventData.pointerId;
  isDrag = true;
  ShowImages(true);
  // The stick's centre is where the finger went down: the way it moved to pass the drag
  // threshold already steers (a fast first flick is not lost).
  beginDragPosition = ToCanvasUnits(eventData.pressPosition);
  if (platform::RectTransform* r = tapBackgroundRect.Get()) r->SetAnchoredPosition(beginDragPosition);
  if (platform::RectTransform* r = tapStickRect.Get()) r->SetAnchoredPosition(beginDragPosition);
  onBeginDrag.Invoke();
  // Needs isDrag and m_SteeringPointer set above, or OnDrag would return without applying the
  // first movement.
  OnDrag(eventData);
}

void Joystick::OnDrag(const platform::PointerEventData& eventData) {
  if (!isDrag || eventData.pointerId != m_SteeringPointer) return;
  dragPosition = ToCanvasUnits(eventData.position);
  Vec2 offset = dragPosition - beginDragPosition;
  const float len = glm::length(offset);
  // Shortens the offset but keeps its direction: with maxRange 120, (300, 400) becomes (72, 96), a
  // value of (0.6, 0.8).
  if (len > maxRange && len > 0.0f) offset *= maxRange / len;
  dragPosition = beginDragPosition + offset;
  deltaPosition = offset;
  value = deltaPosition / maxRange;
  valueMagnitude = glm::length(value);
  if (platform::RectTransform* r = tapStickRect.Get()) r->SetAnchoredPosition(dragPosition);
  onDrag.Invoke();
}

void Joystick::OnEndDrag(const platform::PointerEventData& eventData) {
  if (isDrag && eventData.pointerId == m_SteeringPointer) EndDrag();
}

void Joystick::EndDrag() {
  // Zeroed before onEndDrag, so its listeners already read a centred stick.
  value = Vec2(0.0f);
  valueMagnitude = 0.0f;
  ShowImages(false);
  isDrag = false;
  onEndDrag.Invoke();
}

void Joystick::OnDisable() {
  // Presses go first, so a short undragged tap still held here raises its click; ending the drag
  // then stops the last steering value from lingering.
  if (isPointerDown) PointerUp();
  if (isDrag) EndDrag();
}

}  // namespace game
