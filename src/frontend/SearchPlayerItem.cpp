/*
 * Fills one lobby slot from a bot's record. Each widget is looked up and handled on its own, so a
 * slot lacking one of them still shows the rest.
 */
#include "frontend/SearchPlayerItem.h"

#include "characters/PlayerInfo.h"
#include "cosmetics/SkinsManager.h"
#include "frontend/MainMenuCanvas.h"
#include "match/Countries.h"
#include "platform/core/GameObject.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void SearchPlayerItem::SetupBot(const PlayerInfo& info) {
  if (platform::Image* img = playerPreview.Get()) {
    img->gameObject().SetActive(true);
    // With no SkinsManager the picture is switched on all the same, with whatever sprite it
    // already had.
    if (SkinsManager* skins = SkinsManager::s_Instance) img->sprite = skins->SkinSprite(info.m_SkinIdx);
  }
  if (platform::GameObject* icon = searchRotatingIcon.Get()) icon->SetActive(false);
  if (platform::Text* t = nicknameTxt.Get())
    t->SetText(platform::Utf8ForDisplay(info.m_Nickname, MainMenuCanvas::kNicknameLimit));
  if (platform::Image* flag = playerCountryIcon.Get()) {
    flag->gameObject().SetActive(true);
    if (Countries* c = Countries::Instance) flag->sprite = c->Flag(info.m_CountryIdx);
  }
}

}  // namespace game
