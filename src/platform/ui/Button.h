#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace platform {

class Graphic;

/// A tappable control: raises onClick for a press and release on it that did not turn into
/// a drag. Its target graphic is tinted while pressed and when not interactable.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  /// Raised on each click; a button that is not interactable (or under a group that is not) gets none.
  Event<> onClick;
  bool interactable = true;
  /// The graphic to tint; none uses the graphic on this object.
  Ref<Graphic> targetGraphic;
  Vec4 normalColor{1.0f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Interactable itself and allowed by every canvas group above.
  bool IsInteractable() const;
  bool isPressed() const { return m_Pressed; }

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  Graphic* Target() const;
  void RefreshTint();

  bool m_Pressed = false;
};

}  // namespace platform
