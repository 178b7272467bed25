#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace game {

class SelectCountryCanvas;

/// One flag of the country screen, with its selection mark.
class SelectCountryItem : public platform::Component {
 public:
  /// Its sprite names the country.
  platform::Ref<platform::Image> countryImg;
  /// The country's name under its flag.
  platform::Ref<platform::Text> countryName;
  platform::Ref<platform::GameObject> select;
  platform::Ref<SelectCountryCanvas> selectCountryCanvas;

  /// The cell's button.
  void Click();
};

}  // namespace game
