#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Transform;
}

namespace game {

/// Authoring tool: puts the active objects of a list in a row at a fixed spacing. The
/// running game never calls it.
class Editor_ArrayPlacement : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Transform>> objects;
  /// Spacing between consecutive placed objects, in the parent's local units.
  platform::Vec3 offset{0.0f};
  /// Kept with the component; the placement does not use it.
  platform::Ref<platform::Transform> parent;

  /// The n-th active object goes to offset × n; inactive ones keep their place and leave no
  /// gap. An interface element's local position is its anchored position.
  void PlaceObjects();
};

}  // namespace game
