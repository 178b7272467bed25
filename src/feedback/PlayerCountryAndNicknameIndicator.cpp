/*
 * Binds a tag to a player once through SetPlayer, then places, turns and shows or hides it each
 * late frame from the player's skin root and the director's main camera. Without a player or skin
 * root the tag stays where it was.
 */
#include "feedback/PlayerCountryAndNicknameIndicator.h"

#include "characters/Player.h"
#include "feedback/CameraFacing.h"
#include "frontend/MainMenuCanvas.h"
#include "match/Countries.h"
#include "match/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/core/Utf8.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"

namespace game {

void PlayerCountryAndNicknameIndicator::SetPlayer(Player* player) {
  m_TargetPlayer = player;
  if (!player) return;
  const int country = player->m_CurrentPlayerInfo.m_CountryIdx;
  if (platform::SpriteRenderer* flag = m_CountrySprite.Get()) {
    // When no flag is returned for the country, the renderer keeps the sprite it already has.
    if (Countries* c = Countries::Instance)
      if (auto sprite = c->Flag(country)) flag->sprite = std::move(sprite);
  }
  if (platform::TextLabel* text = m_NicknameTxt.Get()) {
    text->SetText(platform::Utf8ForDisplay(player->m_CurrentPlayerInfo.m_Nickname, MainMenuCanvas::kNicknameLimit));
    text->color = platform::Vec4(1.0f);
  }
}

void PlayerCountryAndNicknameIndicator::SetColour(const platform::Vec4& colour) {
  if (platform::TextLabel* text = m_NicknameTxt.Get()) text->color = colour;
  if (platform::SpriteRenderer* flag = m_CountrySprite.Get()) flag->color = colour;
}

void PlayerCountryAndNicknameIndicator::LateUpdate() {
  Player* p = m_TargetPlayer.Get();
  if (!p) return;
  platform::Transform* anchor = p->skinRoot.Get();
  if (!anchor) return;
  platform::Vec3 at = anchor->position();
  platform::Camera* cam = nullptr;
  if (GameManager* gm = GameManager::Instance) cam = gm->mainCamera.Get();
  if (cam && m_TowardsCamera != 0.0f) {
    platform::Vec3 toCamera = cam->transform().position() - at;
    // Dropping the height keeps the shift along the ground. With the character at the origin, the
    // camera at (0, 5, -8) and a shift of 1, the tag moves to (0, 0, -1) before the offset.
    toCamera.y = 0.0f;
    // A camera straight overhead leaves a vector of almost no length, which cannot be normalised,
    // so the shift is skipped.
    if (glm::length(toCamera) > 1e-3f) at += glm::normalize(toCamera) * m_TowardsCamera;
  }
  transform().SetPositionAndRotation(at + m_Offset, CameraFacing::RotationFor(at));
  bool visible = true;
  // Distance is measured to the final tag position, offset included; with no camera the tag stays
  // visible.
  if (cam) visible = glm::distance(cam->transform().position(), at + m_Offset) >= m_HideCloserThan;
  if (platform::TextLabel* text = m_NicknameTxt.Get()) text->SetEnabled(visible);
  if (platform::SpriteRenderer* flag = m_CountrySprite.Get()) flag->SetEnabled(visible);
}

}  // namespace game
