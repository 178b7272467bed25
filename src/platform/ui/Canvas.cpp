/*
 * Lays out a UI tree and lists its graphics for drawing and hit testing. UpdateLayout fits the
 * root to the screen and refreshes the tree downwards; CollectElements then walks it, passing
 * alpha, raycast and clip state from parent to child. Layout has to come first, because clip
 * rectangles are read from world corners. The event system holds each canvas between OnEnable and
 * OnDisable.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderer.h"

namespace platform {

namespace {

// Works parent first: a rectangle is refreshed before its layout group is applied, and the
// children are refreshed after both.
void RefreshTree(Transform& t) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  // One walk over the components, without building lists: this runs twice a frame.
  RectTransform* rect = nullptr;
  LayoutGroup* group = nullptr;
  for (const auto& c : go.components()) {
    if (c->IsDestroying()) continue;
    // The first match of each kind is used. A layout group must be enabled, while the rectangle is
    // taken either way.
    if (!rect) rect = ComponentCast<RectTransform>(c.get());
    if (!group && c->enabled()) group = ComponentCast<LayoutGroup>(c.get());
  }
  if (rect) rect->Refresh();
  if (group) group->Apply();
  for (Transform* child : t.children()) RefreshTree(*child);
}

// What a branch inherits. Collect takes it by value, so changes made for one child never reach its
// siblings.
struct GroupState {
  float alpha = 1.0f;
  bool raycastable = true;
  bool clipped = false;
  UIRect clip;
};

// The upright box around the corners: a 100 by 100 rectangle turned by 45 degrees gives a box
// about 141 wide.
UIRect ScreenBounds(const RectTransform& rt) {
  Vec2 lo(1e30f), hi(-1e30f);
  for (const Vec3& c : rt.worldCorners()) lo = glm::min(lo, Vec2(c)), hi = glm::max(hi, Vec2(c));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rectangles that do not meet give a zero size, not a negative one: x 0 to 10 with 20 to 30 has
// width 0.
UIRect Intersect(const UIRect& a, const UIRect& b) {
  const Vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
  return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

void Collect(const Transform& t, const Canvas& self, GroupState state, std::vector<Canvas::Element>& out) {
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy() || go.IsDestroying()) return;
  // The canvas being collected is exempt, or the walk would end at its own root. A disabled nested
  // canvas does not stop it, so its graphics join this one.
  if (&go != &self.gameObject())
    if (const auto* nested = go.GetComponent<Canvas>(); nested && nested->enabled()) return;  // draws itself
  for (const auto& c : go.components()) {
    const auto* g = ComponentCast<const CanvasGroup>(c.get());
    if (!g || !g->enabled() || g->IsDestroying()) continue;
    // The reset drops the inherited clip too. Groups are handled before masks so that a mask on
    // this same object still applies.
    if (g->ignoreParentGroups) state = {};
    state.alpha *= g->alpha;
    state.raycastable = state.raycastable && g->blocksRaycasts;
  }
  for (const auto& c : go.components()) {
    const auto* mask = ComponentCast<const RectMask2D>(c.get());
    if (!mask || !mask->enabled() || mask->IsDestroying()) continue;
    if (const auto* rt = go.GetComponent<RectTransform>()) {
      const UIRect bounds = ScreenBounds(*rt);
      // A mask inside another can only narrow the visible area.
      state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
      state.clipped = true;
    }
  }
  // Graphics come after the groups and masks of their own object so that both affect them, and
  // before the children, which therefore draw on top.
  for (const auto& c : go.components()) {
    auto* graphic = ComponentCast<Graphic>(c.get());
    if (graphic && graphic->enabled() && !graphic->IsDestroying())
      out.push_back({graphic, state.alpha, state.raycastable, state.clipped, state.clip});
  }
  for (const Transform* child : t.children()) Collect(*child, self, state, out);
}

}  // namespace

RectTransform& Canvas::rectTransform() const { return *RectTransform::Of(gameObject()); }

bool Canvas::isRootCanvas() const {
  for (const Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
  scene().engine().Service<EventSystem>().AddCanvas(this);
  scene().engine().Service<UIRenderer>();  // canvases bring their drawing along
}

void Canvas::OnDisable() {
  if (auto* events = scene().engine().TryService<EventSystem>()) events->RemoveCanvas(this);
}

void Canvas::UpdateLayout() {
  if (isRootCanvas()) {
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    m_ScaleFactor = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
    RectTransform& root = rectTransform();
    // Written only on change: every write marks the whole UI tree's world poses dirty.
    const Vec3 scale(m_ScaleFactor, m_ScaleFactor, 1.0f);
    if (root.localScale() != scale) root.SetLocalScale(scale);
    if (root.localRotation() != IdentityQuat()) root.SetLocalRotation(IdentityQuat());
    // Centres the root on the screen, sized in canvas units: a 540 by 960 screen at scale 0.5
    // gives position (270, 480) and size 1080 by 1920.
    root.Set(Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), screen * 0.5f, screen / m_ScaleFactor);
  } else {
    m_ScaleFactor = 1.0f;
    return;  // the root canvas above lays this one out with the rest of its tree
  }
  RefreshTree(transform());
}

void Canvas::CollectElements(std::vector<Element>& out) const {
  GroupState state;
  if (const Transform* parent = transform().parent()) {  // a nested canvas still fades with its branch
    // Starts at the parent because Collect applies this object's own groups; starting here would
    // count their alpha twice.
    state.alpha = CanvasGroup::EffectiveAlpha(*parent);
    state.raycastable = CanvasGroup::AllowsRaycasts(*parent);
  }
  Collect(transform(), *this, state, out);
}

}  // namespace platform
