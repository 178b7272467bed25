#include "frontend/SearchPlayerItem.h"

#include "cosmetics/SkinsManager.h"
#include "frontend/MainMenuCanvas.h"
#include "match/Countries.h"
#include "match/PlayerInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
template <class List>
typename List::value_type At(const List& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

void SearchPlayerItem::SetupBot(const PlayerInfo& info) {
  if (platform::Image* img = playerPreview.Get()) {
    img->gameObject().SetActive(true);
    if (SkinsManager* skins = SkinsManager::s_Instance) img->sprite = At(skins->m_SkinSprites, info.m_SkinIdx);
  }
  if (platform::GameObject* icon = searchRotatingIcon.Get()) icon->SetActive(false);
  if (platform::Text* t = nicknameTxt.Get())
    t->SetText(platform::Utf8ForDisplay(info.m_Nickname, MainMenuCanvas::kNicknameLimit));
  if (platform::Image* flag = playerCountryIcon.Get()) {
    flag->gameObject().SetActive(true);
    if (Countries* c = Countries::Instance) flag->sprite = At(c->allSprites, info.m_CountryIdx);
  }
}

}  // namespace game
