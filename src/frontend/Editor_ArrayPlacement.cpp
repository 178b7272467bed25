/*
 * Lays out a list in one pass, spacing objects by a running count instead of their list index.
 */
#include "frontend/Editor_ArrayPlacement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace game {

void Editor_ArrayPlacement::PlaceObjects() {
  int n = 0;
  for (auto& ref : objects) {
    platform::Transform* t = ref.Get();
    if (!t || !t->gameObject().activeInHierarchy()) continue;
    const platform::Vec3 at = offset * static_cast<float>(n);
    if (auto* rect = t->gameObject().GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition(platform::Vec2(at.x, at.y));
    else
      t->SetLocalPosition(at);
    // With an x offset of 100 and the second of three objects inactive, the others land at 0 and
    // 100.
    ++n;
  }
}

}  // namespace game
