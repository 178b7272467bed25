#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

class GameObject;

/// What a pointer handler is told. Positions are screen pixels with the origin at the
/// lower left (y up, like the canvas): divide by the canvas root's scale for canvas units.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.0f};
  /// Movement since the previous event of this pointer.
  Vec2 delta{0.0f};
  /// Where the pointer went down.
  Vec2 pressPosition{0.0f};
  /// The press has turned into a drag (it moved past the drag threshold).
  bool dragging = false;
  /// A release now would still count as a click.
  bool eligibleForClick = false;
  /// The object the raycast hit at this event (may be none).
  Ref<GameObject> hit;
  /// The object that received the press (may be none).
  Ref<GameObject> pressObject;
};

}  // namespace platform
