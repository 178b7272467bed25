#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

namespace game {

class SearchPlayersCanvas;

/// The lobby's "n / 16" line: counts the slots that show a player.
class LobbyCount : public platform::Component {
 public:
  platform::Ref<SearchPlayersCanvas> search;
  platform::Ref<platform::Text> label;
  int total = 16;

  void Update() override;

 private:
  int m_Shown = -1;
};

}  // namespace game
