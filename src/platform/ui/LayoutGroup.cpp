/*
 * Collects the active children that have a rectangle, lets the subclass's Arrange position them
 * within the padded size, and anchors each placed child to the top-left corner.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void LayoutGroup::Apply() {
  RectTransform* self = RectTransform::Of(gameObject());
  std::vector<RectTransform*> children;
  for (Transform* t : transform().children()) {
    if (!t->gameObject().activeSelf() || t->gameObject().IsDestroying()) continue;
    if (auto* rt = t->gameObject().GetComponent<RectTransform>()) children.push_back(rt);
  }
  const UIRect r = self->rect();
  Arrange(children, r.width - padding.horizontal(), r.height - padding.vertical());
}

void LayoutGroup::Place(RectTransform& child, float x, float y, float width, float height) const {
  const Vec2 pivot = child.pivot();
  // Layout y runs down while anchored y runs up, hence the minus: padding.top 10, y 0, height 40
  // and pivot.y 0.5 give -30.
  child.Set(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), pivot,
            Vec2(padding.left + x + pivot.x * width, -(padding.top + y + (1.0f - pivot.y) * height)),
            Vec2(width, height));
}

}  // namespace platform
