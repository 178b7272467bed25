/*
 * Builds a pose's label on demand from the panel object's current name and the stored index.
 */
#include "frontend/AnimationRect.h"

#include "frontend/RectTransformLerp.h"
#include "platform/core/GameObject.h"

namespace game {

std::string AnimationRect::name() const {
  const RectTransformLerp* r = rect.Get();
  if (!r) return "null";
  return r->gameObject().name + ":" + std::to_string(positionIndex);
}

}  // namespace game
