#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Image;
class InputField;
class Sprite;
}  // namespace platform

namespace game {

class Countries;
class RectTransformLerp;

/// The main menu's panels as one group, the nickname field and the player's flag.
class MainMenuCanvas : public platform::Component {
 public:
  /// Longest nickname shown or typed; what fits the name tag over a character.
  static constexpr int kNicknameLimit = 20;

  std::vector<platform::Ref<RectTransformLerp>> rects;
  platform::Ref<platform::InputField> nicknameInput;
  platform::Ref<platform::Image> playerCountryImg;
  platform::Ref<Countries> countries;

  void Awake() override;
  void Start() override;

  /// Stores the nickname exactly as typed (an empty text too) and saves.
  void SaveNickname(const std::string& newNickname);
  /// Shows the stored nickname; a fresh install gets "Tumblemate #" and four digits, stored at once.
  void RefreshNickname();
  /// Shows the stored flag; a fresh install gets the device language's, stored at once.
  void RefreshCountry();
  void RefreshCountry(std::shared_ptr<platform::Sprite> sprite);

  void Show();
  void Hide();
};

}  // namespace game
