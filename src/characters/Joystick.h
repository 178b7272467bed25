#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

namespace platform {
class Image;
class RectTransform;
}  // namespace platform

namespace game {

/// The floating on-screen stick: ring and knob appear where the finger that drags went down; a short tap that
/// never dragged is a click. Several fingers may touch it: the one whose drag began first
/// steers until it lifts, and a short tap of another finger meanwhile is still a click (a
/// jump while steering).
class Joystick : public platform::Component,
                 public platform::IPointerDownHandler,
                 public platform::IPointerUpHandler,
                 public platform::IPointerClickHandler,
                 public platform::IBeginDragHandler,
                 public platform::IDragHandler,
                 public platform::IEndDragHandler {
 public:
  // Length runs from 0 to 1; zero again once the drag ends.
  platform::Vec2 value{0.0f};
  float valueMagnitude = 0.0f;
  // Farthest knob travel in canvas units; value is divided by it, so it must be above zero.
  float maxRange = 120.0f;
  platform::Vec2 beginDragPosition{0.0f};
  // The knob's place after clamping, not the raw pointer position.
  platform::Vec2 dragPosition{0.0f};
  platform::Vec2 deltaPosition{0.0f};
  // Its local scale converts screen positions to canvas units.
  platform::Ref<platform::RectTransform> canvasScaler;
  platform::Ref<platform::RectTransform> tapBackgroundRect;
  platform::Ref<platform::Image> tapBackgroundImg;
  platform::Ref<platform::RectTransform> tapStickRect;
  platform::Ref<platform::Image> tapStickImg;
  platform::Event<> onBeginDrag, onDrag, onEndDrag, onPointerDown, onPointerClick;
  bool isPointerDown = false;
  // Stays set until the pointer is released, even if the drag ended earlier, and rules out a
  // click.
  bool isDragged = false;
  // Set only between drag begin and drag end.
  bool isDrag = false;
  // In seconds; a press must be shorter than this to click.
  float clickDetectionTime = 0.1f;
  float clickDetectionTimer = 0.0f;

  void Update() override;
  void OnDisable() override;

  void OnPointerDown(const platform::PointerEventData& eventData) override;
  void OnPointerUp(const platform::PointerEventData& eventData) override;
  // Empty because PointerUp decides by itself what counts as a click.
  void OnPointerClick(const platform::PointerEventData&) override {}
  void OnBeginDrag(const platform::PointerEventData& eventData) override;
  void OnDrag(const platform::PointerEventData& eventData) override;
  void OnEndDrag(const platform::PointerEventData& eventData) override;

 private:
  platform::Vec2 ToCanvasUnits(const platform::Vec2& screenPosition) const;
  void PointerUp();
  void EndDrag();
  void ShowImages(bool show);
  void Release(size_t press);

  // Fingers on the stick, in pressing order: each has its own tap timer. The public press
  // fields above describe the latest one.
  struct Press {
    int pointerId;
    float timer;
    bool dragged;
  };
  std::vector<Press> m_Presses;
  int m_SteeringPointer = 0;  // the finger whose drag moves the stick, while isDrag
};

}  // namespace game
