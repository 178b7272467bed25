#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

namespace {
// Calls fn(group) for each enabled group from `t` upwards, stopping after a group that
// ignores its parents or when fn returns false.
template <class Fn>
void WalkGroups(const Transform& t, Fn fn) {
  for (const Transform* at = &t; at; at = at->parent()) {
    for (const auto& c : at->gameObject().components()) {
      const auto* g = ComponentCast<const CanvasGroup>(c.get());
      if (!g || !g->enabled() || g->IsDestroying()) continue;
      if (!fn(*g)) return;
      if (g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Transform& t) {
  float a = 1.0f;
  WalkGroups(t, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const Transform& t) {
  bool ok = true;
  WalkGroups(t, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const Transform& t) {
  bool ok = true;
  WalkGroups(t, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

}  // namespace platform
