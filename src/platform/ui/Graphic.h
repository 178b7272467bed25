#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class RectTransform;
class UIMesh;

/// Base of everything a canvas draws (images, raw images, text). Draw order is the order of
/// the hierarchy: later siblings draw over earlier ones, children over their parent.
class Graphic : public Component {
 public:
  /// Colour with alpha; multiplied by the tint and by the canvas groups above.
  Vec4 color{1.0f};
  /// Whether pointer raycasts can hit this graphic.
  bool raycastTarget = true;

  /// A multiplier that widgets set (a button's pressed tint) without touching `color`.
  const Vec4& tint() const { return m_Tint; }
  void SetTint(const Vec4& tint) { m_Tint = tint; }

  /// The rectangle it fills (on the same object; a graphic needs one).
  RectTransform& rectTransform() const;

  /// Writes this graphic's quads in local units; `colour` is the final colour (color, tint
  /// and group alpha).
  virtual void Populate(UIMesh& mesh, const Vec4& colour) const = 0;
  /// Whether a screen point (pixels, origin lower left) hits this graphic.
  virtual bool HitTest(const Vec2& screenPoint) const;

  void Awake() override;

 private:
  Vec4 m_Tint{1.0f};
};

}  // namespace platform
