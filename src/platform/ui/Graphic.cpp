/*
 * Ties a graphic to the RectTransform of its object: its geometry and the default hit test both
 * rest on that rectangle.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform& Graphic::rectTransform() const { return *RectTransform::Of(gameObject()); }

bool Graphic::HitTest(const Vec2& screenPoint) const { return rectTransform().ContainsWorldPoint(screenPoint); }

void Graphic::Awake() { RectTransform::Of(gameObject()); }

}  // namespace platform
