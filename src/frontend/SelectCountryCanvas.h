#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class RectTransformLerp;
class SelectCountryItem;

/// The grid of every selectable flag; a pick is stored at once and shown in the menu.
class SelectCountryCanvas : public platform::Component {
 public:
  std::vector<platform::Ref<RectTransformLerp>> rects;
  platform::Ref<platform::GameObject> background;
  std::vector<platform::Ref<SelectCountryItem>> countryItems;

  void Show();
  void Hide();
  void OnCountryItemClicked(SelectCountryItem& sender);

 private:
  void RefreshMarks();
};

}  // namespace game
