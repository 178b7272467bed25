#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace game {

struct PlayerInfo;

/// One slot of the matchmaking lobby: a spinning search icon until an opponent is shown.
class SearchPlayerItem : public platform::Component {
 public:
  platform::Ref<platform::GameObject> searchRotatingIcon;
  platform::Ref<platform::Image> playerPreview;
  platform::Ref<platform::Text> nicknameTxt;
  platform::Ref<platform::Image> playerCountryIcon;

  /// Shows `info` in the slot: skin picture, nickname, flag; the search icon goes.
  void SetupBot(const PlayerInfo& info);
};

}  // namespace game
