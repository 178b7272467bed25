#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace game {

class RectTransformLerp;
class SearchPlayerItem;

/// The player-search screen: pretends to fill an online lobby with the coming match's bots,
/// one at a time, then asks the UI director to go to the game.
class SearchPlayersCanvas : public platform::Component {
 public:
  std::vector<platform::Ref<RectTransformLerp>> rects;
  platform::Ref<SearchPlayerItem> localPlayerItem;
  std::vector<platform::Ref<SearchPlayerItem>> botsItems;
  float searchImitationTimeMin = 0.2f;
  float searchImitationTimeMax = 2.0f;
  bool isSearchPlayerImitationStarted = false;

  /// Slides the screen in, fills the player's own slot and starts the imitation (once).
  void Show();
  void Hide();
  void StartSearchPlayerImitation();

 private:
  platform::Routine c_SearchPlayerImitation();
};

}  // namespace game
