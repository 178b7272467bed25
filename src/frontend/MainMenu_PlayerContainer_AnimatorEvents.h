#pragma once
#include "platform/core/Component.h"

namespace game {

/// On the menu preview's animated container: forwards the end events of its go-down and
/// go-up clips to the UI director.
class MainMenu_PlayerContainer_AnimatorEvents : public platform::Component {
 public:
  void GoDownAnimationFinished();
  void GoUpAnimationFinished();
};

}  // namespace game
