#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace platform

namespace game {

class RectTransformLerp;
class UISelectSkinItem;

/// The skin screen over the main menu: one cell per skin; wear an unlocked one, or spend
/// the price on a random locked one and see it revealed on the dancing preview.
class SelectSkinCanvas : public platform::Component {
 public:
  std::vector<platform::Ref<RectTransformLerp>> rects;
  /// skinItems[i].m_SkinIdx is i.
  std::vector<platform::Ref<UISelectSkinItem>> skinItems;
  /// Its alpha tells whether an unlock is possible (the button stays tappable either way).
  platform::Ref<platform::CanvasGroup> m_UnlockRandomBtnCG;
  /// Says what is missing when a dimmed unlock is tapped ("Need 300"), for a moment: the
  /// popup shown and its label.
  platform::Ref<platform::GameObject> m_NeedPopup;
  platform::Ref<platform::Text> m_NeedLabel;
  float m_NeedLabelSeconds = 1.5f;

  /// Opens the screen and takes the coin counter in.
  void Show();
  /// Closes the screen and gives the coin counter back to the main menu.
  void Hide();
  void UnlockRandomBtnClick();
  void ApplyClicked();
  void OnSkinSelect(UISelectSkinItem& sender);

  /// Shows the current-skin mark on that skin's cell only.
  void MarkCurrent(int skin);

  /// Raised when a random unlock went through, with the skin it gave.
  platform::Event<int> onSkinUnlocked;

 private:
  void TellWhyNot(const std::string& why);
  platform::Routine hideNeedLabel();
};

}  // namespace game
