#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"

namespace game {

class GameManager;
class Player;
class PlayerCountryAndNicknameIndicator;

/// The flag-and-nickname tags over the competitors as a stage's start line fills; they fade
/// out together a moment later.
class NicknameTags : public platform::Component {
 public:
  platform::Template m_CountryAndNicknameIndicatorPrefab;
  /// The human's own tag: low, in front of its feet, where it hides no one (see
  /// PlayerCountryAndNicknameIndicator::m_TowardsCamera).
  platform::Vec3 m_HumanTagOffset{0.0f, 0.45f, 0.0f};
  float m_HumanTagTowardsCamera = 1.0f;
  std::vector<platform::Ref<PlayerCountryAndNicknameIndicator>> m_PlayersNicknamesAndCountryIndicators;

  /// Tags each competitor the match director lines up, and starts the fade once all stand.
  void Listen(GameManager& gm);
  void CreateTag(Player& character);

 private:
  platform::Routine fadeOutNicknames();
};

}  // namespace game
