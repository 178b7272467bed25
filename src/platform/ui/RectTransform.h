#pragma once
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UIRect.h"

namespace platform {

class Scene;

/// The rectangle of a UI element, laid out inside its parent's rectangle.
///
/// The anchors mark two points of the parent rectangle (fractions of its size); the
/// element's corners sit at offsets from them (offsetMin from the min anchor, offsetMax from
/// the max anchor). The same state is also read as anchoredPosition (the pivot relative to
/// the point the anchors give for the pivot) plus sizeDelta (size minus the anchors' span).
/// Writing the pivot or the anchors keeps anchoredPosition and sizeDelta; writing an offset
/// moves only that corner, so offsets written after anchors settle the corners.
///
/// The Transform beside it stays consistent: its local x/y is the pivot's position in the
/// parent rectangle's space (UI units, y up); local z, scale and rotation are the
/// Transform's own. Moving the Transform directly is adopted as a new anchored position.
class RectTransform : public Component {
 public:
  /// An axis of the rectangle.
  enum class Axis { Horizontal, Vertical };

  /// The layout state read as above: anchors and pivot as fractions (0–1), position and size
  /// delta in the parent's UI units.
  const Vec2& anchorMin() const;
  const Vec2& anchorMax() const;
  const Vec2& pivot() const;
  const Vec2& anchoredPosition() const;
  const Vec2& sizeDelta() const;
  /// Lower-left corner relative to the min anchor.
  Vec2 offsetMin() const;
  /// Upper-right corner relative to the max anchor.
  Vec2 offsetMax() const;

  /// Writes one value, as the class comment says, and moves the Transform to match.
  void SetAnchorMin(const Vec2& v);
  void SetAnchorMax(const Vec2& v);
  void SetPivot(const Vec2& v);
  void SetAnchoredPosition(const Vec2& v);
  void SetSizeDelta(const Vec2& v);
  void SetOffsetMin(const Vec2& v);
  void SetOffsetMax(const Vec2& v);
  /// Gives the element this size along one axis, whatever its anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// Convenience: anchors, pivot, position and size in one call.
  void Set(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot, const Vec2& anchoredPosition,
           const Vec2& sizeDelta);
  /// Stretches over the whole parent with the given insets (left/bottom, right/top).
  void Stretch(const Vec2& insetMin = Vec2(0.0f), const Vec2& insetMax = Vec2(0.0f));

  /// The rectangle relative to the pivot, in this element's local units.
  UIRect rect() const;
  /// World corners: lower-left, upper-left, upper-right, lower-right. For a screen canvas
  /// the world is screen pixels with the origin at the lower left.
  std::array<Vec3, 4> worldCorners() const;
  /// Whether a world (screen) point lies inside the rectangle, rotation and scale included.
  bool ContainsWorldPoint(const Vec2& point) const;
  /// A world (screen) point in this element's local units (relative to the pivot).
  Vec2 WorldToLocal(const Vec2& point) const;

  /// The Transform's scale and rotation (degrees for the Euler angles), here for convenience.
  Vec3 localScale() const;
  void SetLocalScale(const Vec3& s);
  Quat localRotation() const;
  void SetLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  /// Re-parents the object. With keepWorldPose the element stays where it is on screen
  /// (its anchored position is recomputed); otherwise its layout values are kept.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  void SetParent(RectTransform* parent, bool keepWorldPose = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  /// The parent's RectTransform, or null at a root or under a non-UI object.
  RectTransform* parentRect() const;

  /// Picks up changes made behind its back (Transform moved or re-parented directly) and
  /// lays out again. Called by the canvas every frame; setters apply at once.
  void Refresh();

  /// The RectTransform of an object, added when missing.
  static RectTransform* Of(GameObject& go);

 private:
  void EnsureCurrent() const;
  void Apply();
  void ApplyToChildren();
  UIRect ParentRectLocal() const;
  Vec2 AnchorReference(const UIRect& parentRect) const;

  Vec2 m_AnchorMin{0.5f};
  Vec2 m_AnchorMax{0.5f};
  Vec2 m_Pivot{0.5f};
  Vec2 m_AnchoredPosition{0.0f};
  Vec2 m_SizeDelta{100.0f};

  // What was last written into the Transform, to notice outside changes.
  mutable bool m_Applied = false;
  mutable Vec2 m_AppliedLocal{0.0f};
  mutable const Transform* m_AppliedParent = nullptr;
  mutable UIRect m_Rect;
};

/// A new UI object (with its RectTransform) under `parent` (a root when null).
RectTransform* CreateUIObject(Scene& scene, const std::string& name, RectTransform* parent);

}  // namespace platform
