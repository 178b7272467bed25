/*
 * Keeps the tint in step with the button's state and raises its click event. Press and release set
 * m_Pressed, and RefreshTint turns it into a colour, with disabled winning over pressed.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace platform {

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(transform()); }

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return gameObject().GetComponent<Graphic>();
}

void Button::RefreshTint() {
  Graphic* g = Target();
  if (!g) return;
  if (!IsInteractable())
    g->SetTint(disabledColor);
  else
    g->SetTint(m_Pressed ? pressedColor : normalColor);
}

void Button::OnPointerDown(const PointerEventData&) {
  m_Pressed = true;
  RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
  m_Pressed = false;
  RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
  // Asked again here, since a group may have locked the button during the press.
  if (IsInteractable()) onClick.Invoke();
}

void Button::Start() { RefreshTint(); }

// The interactable flags may change from anywhere (a canvas group above), so the tint
// follows them every frame.
void Button::Update() { RefreshTint(); }

void Button::OnDisable() {
  // The event system drops disabled handlers, so the release may never arrive to clear this.
  m_Pressed = false;
  if (Graphic* g = Target()) g->SetTint(normalColor);
}

}  // namespace platform
