#pragma once
#include "platform/core/Component.h"

namespace platform {

/// Changes how the objects below it take part in navigation builds.
class NavMeshModifier : public Component {
 public:
  /// Leaves this object and everything below it out of the build. Takes effect at the
  /// surface's next build or RebuildChanged.
  bool ignoreFromBuild = false;
};

}  // namespace platform
