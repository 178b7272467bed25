/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a Transform
 * position. The layout setters first run EnsureCurrent, which takes over outside moves of the
 * Transform, then change fields and call Apply. Apply writes the local position, records it for
 * the next comparison and passes a changed rectangle on to the children. Without the first step,
 * Apply would overwrite an outside move with the old anchored position. Getters that depend on
 * position or rectangle run the same check, so a read can also trigger layout.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace platform {

namespace {
Vec2 Scale(const Vec2& a, const Vec2& b) { return a * b; }
}  // namespace

RectTransform* RectTransform::Of(GameObject& go) {
  if (auto* rt = go.GetComponent<RectTransform>()) return rt;
  return go.AddComponent<RectTransform>();
}

RectTransform* CreateUIObject(Scene& scene, const std::string& name, RectTransform* parent) {
  GameObject* go = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  if (parent) go->SetLayer(parent->gameObject().layer());
  return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  const Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

UIRect RectTransform::ParentRectLocal() const {
  if (const RectTransform* p = parentRect()) return p->rect();
  // With no parent rectangle the zero rectangle makes the anchors contribute nothing, so the size
  // is m_SizeDelta itself.
  return {};
}

// Finds the point anchoredPosition is measured from, the pivot's share of the way between the
// anchors. For a parent spanning -100 to 100, anchors 0 and 1 and pivot 0.25 give -100 + 200 *
// 0.25 = -50.
Vec2 RectTransform::AnchorReference(const UIRect& parent) const {
  return parent.min() + Scale(parent.size(), m_AnchorMin + Scale(m_AnchorMax - m_AnchorMin, m_Pivot));
}

// Adopts a Transform moved or re-parented by other code, then lays out when anything changed.
void RectTransform::EnsureCurrent() const {
  // Const getters may have to lay out first, which changes fields that are not mutable.
  auto* self = const_cast<RectTransform*>(this);
  // Before the first layout there is no recorded position to compare with, so the layout fields
  // win over the Transform's x and y.
  if (!m_Applied) {
    self->Apply();
    return;
  }
  const Vec3& lp = transform().localPosition();
  const bool moved = lp.x != m_AppliedLocal.x || lp.y != m_AppliedLocal.y;
  const bool reparented = transform().parent() != m_AppliedParent;
  if (!moved && !reparented) return;
  // Uses the current parent's reference point, so Apply arrives at the same local position again
  // and the move survives. After a re-parent without a move, the anchored position is kept and
  // applied to the new parent.
  if (moved) self->m_AnchoredPosition = Vec2(lp.x, lp.y) - AnchorReference(ParentRectLocal());
  self->Apply();
}

void RectTransform::Refresh() {
  EnsureCurrent();
  // A parent's size may have changed without telling (a parent RectTransform added later).
  Apply();
}

void RectTransform::Apply() {
  const UIRect parent = ParentRectLocal();
  // A parent width of 200, anchors 0.25 and 0.75 and a size delta of -20 give 200 * 0.5 - 20 = 80.
  const Vec2 size = Scale(parent.size(), m_AnchorMax - m_AnchorMin) + m_SizeDelta;
  const UIRect r{-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
  const Vec2 local = AnchorReference(parent) + m_AnchoredPosition;

  const Vec3 lp = transform().localPosition();
  if (lp.x != local.x || lp.y != local.y) transform().SetLocalPosition(Vec3(local, lp.z));
  // The record must be complete before the children are laid out: they call rect() on this
  // element, and its EnsureCurrent would otherwise enter Apply again.
  m_AppliedLocal = local;
  m_AppliedParent = transform().parent();
  const bool rectChanged = !m_Applied || !(r == m_Rect);
  m_Applied = true;
  m_Rect = r;
  // Children depend only on this rectangle, which is relative to the pivot. A pure move leaves it
  // equal, so the recursion stops here.
  if (rectChanged) ApplyToChildren();
}

void RectTransform::ApplyToChildren() {
  for (Transform* child : transform().children())
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) {
      // Adopts a pending outside move of the child first; the Apply after it is still needed
      // because EnsureCurrent does not notice a changed parent rectangle.
      rt->EnsureCurrent();
      rt->Apply();
    }
}

const Vec2& RectTransform::anchorMin() const { return m_AnchorMin; }
const Vec2& RectTransform::anchorMax() const { return m_AnchorMax; }
const Vec2& RectTransform::pivot() const { return m_Pivot; }
const Vec2& RectTransform::anchoredPosition() const {
  EnsureCurrent();
  return m_AnchoredPosition;
}
const Vec2& RectTransform::sizeDelta() const { return m_SizeDelta; }

Vec2 RectTransform::offsetMin() const {
  EnsureCurrent();
  return m_AnchoredPosition - Scale(m_SizeDelta, m_Pivot);
}

Vec2 RectTransform::offsetMax() const {
  EnsureCurrent();
  return m_AnchoredPosition + Scale(m_SizeDelta, Vec2(1.0f) - m_Pivot);
}

void RectTransform::SetAnchorMin(const Vec2& v) {
  EnsureCurrent();
  m_AnchorMin = v;
  Apply();
}

void RectTransform::SetAnchorMax(const Vec2& v) {
  EnsureCurrent();
  m_AnchorMax = v;
  Apply();
}

void RectTransform::SetPivot(const Vec2& v) {
  EnsureCurrent();
  m_Pivot = v;
  Apply();
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
  EnsureCurrent();
  m_AnchoredPosition = v;
  Apply();
}

void RectTransform::SetSizeDelta(const Vec2& v) {
  EnsureCurrent();
  m_SizeDelta = v;
  Apply();
}

// Moving one corner changes the size by the move and the pivot by the pivot's share of it.
void RectTransform::SetOffsetMin(const Vec2& v) {
  // offsetMin() also runs EnsureCurrent, so the fields are current before they change. With pivot
  // 0.5, moving the corner by 10 shrinks the size by 10 and shifts the pivot by 5, which leaves
  // the opposite corner in place.
  const Vec2 delta = v - offsetMin();
  m_SizeDelta -= delta;
  m_AnchoredPosition += Scale(delta, Vec2(1.0f) - m_Pivot);
  Apply();
}

void RectTransform::SetOffsetMax(const Vec2& v) {
  const Vec2 delta = v - offsetMax();
  m_SizeDelta += delta;
  m_AnchoredPosition += Scale(delta, m_Pivot);
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  EnsureCurrent();
  const int i = axis == Axis::Horizontal ? 0 : 1;
  const float parentSize = ParentRectLocal().size()[i];
  // Removes the part of the size the anchors already supply: for size 150, parent 200 and an
  // anchor span of 0.5 the delta is 50.
  m_SizeDelta[i] = size - parentSize * (m_AnchorMax[i] - m_AnchorMin[i]);
  Apply();
}

void RectTransform::Set(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot, const Vec2& anchoredPosition,
                        const Vec2& sizeDelta) {
  EnsureCurrent();
  m_AnchorMin = anchorMin;
  m_AnchorMax = anchorMax;
  m_Pivot = pivot;
  m_AnchoredPosition = anchoredPosition;
  m_SizeDelta = sizeDelta;
  Apply();
}

void RectTransform::Stretch(const Vec2& insetMin, const Vec2& insetMax) {
  EnsureCurrent();
  m_AnchorMin = Vec2(0.0f);
  m_AnchorMax = Vec2(1.0f);
  m_SizeDelta = -(insetMin + insetMax);
  // offsetMin = anchoredPosition - sizeDelta * pivot must equal insetMin.
  m_AnchoredPosition = insetMin + Scale(m_SizeDelta, m_Pivot);
  Apply();
}

UIRect RectTransform::rect() const {
  EnsureCurrent();
  return m_Rect;
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
  const UIRect r = rect();
  const Vec2 a = r.min(), b = r.max();
  const Transform& t = transform();
  return {t.TransformPoint(Vec3(a.x, a.y, 0.0f)), t.TransformPoint(Vec3(a.x, b.y, 0.0f)),
          t.TransformPoint(Vec3(b.x, b.y, 0.0f)), t.TransformPoint(Vec3(b.x, a.y, 0.0f))};
}

Vec2 RectTransform::WorldToLocal(const Vec2& point) const {
  EnsureCurrent();
  // Screen UI lies in the z = 0 plane of each element; intersect the view ray (along z)
  // with the element's plane so tilted elements still map sensibly.
  const Mat4 inv = transform().worldToLocalMatrix();
  const Vec3 o = Vec3(inv * Vec4(point, 0.0f, 1.0f));
  // The direction has w = 0, so translation does not affect it. If d.z is 0 the element is seen
  // edge-on and the ray never crosses its plane, so the origin's x and y are returned.
  const Vec3 d = Vec3(inv * Vec4(0.0f, 0.0f, 1.0f, 0.0f));
  if (d.z == 0.0f) return {o.x, o.y};
  const float s = -o.z / d.z;
  return {o.x + d.x * s, o.y + d.y * s};
}

bool RectTransform::ContainsWorldPoint(const Vec2& point) const { return rect().Contains(WorldToLocal(point)); }

Vec3 RectTransform::localScale() const { return transform().localScale(); }
void RectTransform::SetLocalScale(const Vec3& s) { transform().SetLocalScale(s); }
Quat RectTransform::localRotation() const { return transform().localRotation(); }
void RectTransform::SetLocalRotation(const Quat& q) { transform().SetLocalRotation(q); }
Vec3 RectTransform::localEulerAngles() const { return transform().localEulerAngles(); }
void RectTransform::SetLocalEulerAngles(const Vec3& degrees) { transform().SetLocalRotation(Euler(degrees)); }

void RectTransform::SetParent(Transform* parent, bool keepWorldPose) {
  // An outside move must be adopted while the old parent is still in place, because the anchored
  // position is relative to that parent's rectangle.
  EnsureCurrent();
  if (!transform().SetParent(parent, keepWorldPose)) return;
  if (keepWorldPose) {
    // The Transform kept the world pose; read its new local position as the anchored one.
    const Vec3& lp = transform().localPosition();
    m_AnchoredPosition = Vec2(lp.x, lp.y) - AnchorReference(ParentRectLocal());
  }
  Apply();
}

void RectTransform::SetParent(RectTransform* parent, bool keepWorldPose) {
  SetParent(parent ? &parent->transform() : nullptr, keepWorldPose);
}

int RectTransform::GetSiblingIndex() const { return transform().GetSiblingIndex(); }
void RectTransform::SetSiblingIndex(int index) { transform().SetSiblingIndex(index); }

}  // namespace platform
