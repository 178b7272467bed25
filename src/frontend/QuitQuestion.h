#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class GameObject;
}  // namespace platform

namespace game {

class RectTransformLerp;

/// "Quit?" over the main menu when Escape is pressed there (desktop only: a browser tab is
/// closed by its own means).
class QuitQuestion : public platform::Component {
 public:
  platform::Ref<platform::GameObject> shade;
  platform::Ref<RectTransformLerp> panel;
  platform::Ref<platform::Button> quitButton;
  platform::Ref<platform::Button> stayButton;
  /// The menu's first panel: the question is asked only while the menu is in view.
  platform::Ref<RectTransformLerp> menuPanel;

  void Awake() override;
  bool IsOpen() const { return m_Open; }
  void Ask();
  void Stay();
  void Quit();

 private:
  bool m_Open = false;
};

}  // namespace game
