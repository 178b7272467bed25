#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class SpriteRenderer;
class TextLabel;
}  // namespace platform

namespace game {

class Player;

/// A competitor's flag and nickname floating over it, turned to the camera about the
/// vertical axis only.
class PlayerCountryAndNicknameIndicator : public platform::Component {
 public:
  platform::Ref<platform::SpriteRenderer> m_CountrySprite;
  platform::Ref<platform::TextLabel> m_NicknameTxt;
  platform::Ref<Player> m_TargetPlayer;
  platform::Vec3 m_Offset{0.0f, 1.7f, 0.0f};
  /// A tag nearer the camera than this is not drawn: at the start line the bots behind
  /// the human would otherwise fill the view with their names.
  float m_HideCloserThan = 3.5f;
  /// Metres the tag stands from its character towards the camera, along the ground: the
  /// human's own tag goes in front of its feet instead of over the runner ahead.
  float m_TowardsCamera = 0.0f;

  /// Follows `player`, showing its flag and nickname in opaque white.
  void SetPlayer(Player* player);
  /// Gives the text and the flag this colour (the tag fade).
  void SetColour(const platform::Vec4& colour);
  void LateUpdate() override;
};

}  // namespace game
