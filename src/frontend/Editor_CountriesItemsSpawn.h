#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace platform {
class RectTransform;
}

namespace game {

class Countries;

/// Authoring tool: one country-screen cell per flag, in the order of the catalogue.
class Editor_CountriesItemsSpawn : public platform::Component {
 public:
  /// Builds a SelectCountryItem.
  platform::Template prefab;
  platform::Ref<platform::RectTransform> parent;
  platform::Ref<Countries> countries;

  /// Adds the cells under `parent`; a second run adds them again.
  void Create();
};

}  // namespace game
