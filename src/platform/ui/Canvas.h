#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UIRect.h"

namespace platform {

class Graphic;
class RectTransform;

/// A screen-space canvas: the root of a UI tree drawn over the 3D view. Its root rectangle
/// covers the screen; with a CanvasScaler beside it, the root's local scale converts canvas
/// units to screen pixels (and dividing a pointer position by it gives canvas units from the
/// lower-left corner). Canvases draw in ascending sortingOrder; within one canvas the
/// hierarchy order is the draw order.
class Canvas : public Component {
 public:
  /// Canvases with a higher order draw over lower ones.
  int sortingOrder = 0;

  /// One drawable element of the canvas, with what the canvas groups above it say.
  struct Element {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;
    bool raycastable = true;
    /// Inside a RectMask2D: drawn and hit only within `clip` (screen pixels, origin lower left).
    bool clipped = false;
    UIRect clip;
  };

  /// Screen pixels per canvas unit (1 without a CanvasScaler, or for a nested canvas).
  float scaleFactor() const { return m_ScaleFactor; }
  RectTransform& rectTransform() const;
  /// False for a canvas inside another canvas: it only sets its own draw order.
  bool isRootCanvas() const;

  /// Fits a root canvas to the screen, then refreshes every rectangle and layout group below.
  void UpdateLayout();
  /// The active, enabled graphics in draw order (nested canvases left out).
  void CollectElements(std::vector<Element>& out) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_ScaleFactor = 1.0f;
};

}  // namespace platform
