#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace platform {
class RectTransform;
}

namespace game {

class SkinsManager;

/// Authoring tool: one skin-screen cell per skin of the catalogue, cell k for skin k.
class Editor_SkinItemsSpawn : public platform::Component {
 public:
  /// Builds a UISelectSkinItem.
  platform::Template prefab;
  platform::Ref<platform::RectTransform> parent;
  platform::Ref<SkinsManager> skinsManager;

  /// Adds the cells under `parent`; a second run adds them again.
  void Create();
};

}  // namespace game
