#include "frontend/FitInParent.h"

#include <algorithm>

namespace game {

void FitInParent::Fit() {
  platform::RectTransform* r = m_Rect.Get();
  platform::RectTransform* parent = r ? r->parentRect() : nullptr;
  if (!parent) return;
  const platform::UIRect room = parent->rect();
  const platform::Vec2 size = r->sizeDelta();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const float scale = std::min({1.0f, room.width * m_Margin / size.x, room.height * m_Margin / size.y});
  // Written only when it changes, so a still screen is not laid out again.
  if (r->localScale() != platform::Vec3(scale, scale, 1.0f)) r->SetLocalScale(platform::Vec3(scale, scale, 1.0f));
}

}  // namespace game
