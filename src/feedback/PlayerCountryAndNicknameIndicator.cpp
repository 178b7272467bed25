/*
 * Shows a competitor's flag and nickname above its skin root. SetPlayer fills in the contents
 * once; LateUpdate then places and turns the tag each frame and hides it when the camera is too
 * near. Hiding uses the enabled switch and not the colour, so it does not disturb a fade made
 * through SetColour.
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
  // Stored before the null check, so passing null stops the following, while the old contents stay
  // in place.
  m_TargetPlayer = player;
  if (!player) return;
  const int country = player->m_CurrentPlayerInfo.m_CountryIdx;
  if (platform::SpriteRenderer* flag = m_CountrySprite.Get()) {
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
  const platform::Vec3 at = anchor->position();
  // Facing is worked out from the anchor itself; the default offset is purely vertical and would
  // not change a turn about the vertical axis.
  transform().SetPositionAndRotation(at + m_Offset, CameraFacing::RotationFor(at));
  // Without a camera to measure from, the tag stays visible. At the default 3.5, a tag 3.4 away is
  // hidden and one exactly 3.5 away is drawn.
  bool visible = true;
  if (GameManager* gm = GameManager::Instance)
    if (platform::Camera* cam = gm->mainCamera.Get())
      visible = glm::distance(cam->transform().position(), at + m_Offset) >= m_HideCloserThan;
  if (platform::TextLabel* text = m_NicknameTxt.Get()) text->SetEnabled(visible);
  if (platform::SpriteRenderer* flag = m_CountrySprite.Get()) flag->SetEnabled(visible);
}

}  // namespace game
