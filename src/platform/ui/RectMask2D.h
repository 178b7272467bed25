#pragma once
#include "platform/core/Component.h"

namespace platform {

/// Clips everything drawn below it (its own object included) to its rectangle, and lets
/// pointer raycasts hit those graphics only inside it: scrolling lists, long text in a
/// field. The clip is the rectangle's screen-aligned bounds.
class RectMask2D : public Component {};

}  // namespace platform
