/*
 * Stages a search for opponents whose roster is created before the first slot fills. Show slides
 * the panels in, fills the player's own slot and starts the routine, which hands roster entries to
 * the bot slots and finally asks the UI manager to go to the game. The started flag is not cleared
 * here, so showing the screen again does not start a second search.
 */
#include "frontend/SearchPlayersCanvas.h"

#include "cosmetics/SkinsManager.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/SearchPlayerItem.h"
#include "frontend/UIManager.h"
#include "match/Countries.h"
#include "match/GameManager.h"
#include "match/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void SearchPlayersCanvas::Show() {
  for (auto& r : rects)
    if (RectTransformLerp* l = r.Get()) l->Show();
  if (SearchPlayerItem* own = localPlayerItem.Get()) {
    Countries* c = Countries::Instance;
    if (platform::Image* flag = own->playerCountryIcon.Get(); flag && c)
      if (auto sprite = c->Flag(c->currentPlayerCountry)) flag->sprite = std::move(sprite);
    SkinsManager* skins = SkinsManager::s_Instance;
    if (platform::Image* img = own->playerPreview.Get(); img && skins)
      if (auto sprite = skins->SkinSprite(skins->m_CurrentPlayerSkin)) img->sprite = std::move(sprite);
    if (platform::Text* t = own->nicknameTxt.Get())
      t->SetText(platform::Utf8ForDisplay(platform::Settings::GetString(StoredKeys::kNickname, "player"),
                                          MainMenuCanvas::kNicknameLimit));
  }
  StartSearchPlayerImitation();
}

void SearchPlayersCanvas::Hide() {
  for (auto& r : rects)
    if (RectTransformLerp* l = r.Get()) l->Hide();
}

void SearchPlayersCanvas::StartSearchPlayerImitation() {
  if (isSearchPlayerImitationStarted) return;
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  gm->m_PlayerPlaceInList = platform::Random::Range(1, 12);
  gm->CreatePlayersInfo();
  // Set before the routine starts, because its first step runs inside StartRoutine and, with no
  // bot slots left to fill, already reaches GoToGame.
  isSearchPlayerImitationStarted = true;
  StartRoutine(c_SearchPlayerImitation());
}

platform::Routine SearchPlayersCanvas::c_SearchPlayerImitation() {
  GameManager* gm = GameManager::Instance;
  // A copy, because filling removes slots from the front and botsItems must stay whole.
  std::vector<platform::Ref<SearchPlayerItem>> empty = botsItems;
  const int place = gm->m_PlayerPlaceInList;
  if (SearchPlayerItem* own = localPlayerItem.Get()) own->transform().SetSiblingIndex(place);
  auto fill = [&](int rosterIndex) {
    if (empty.empty()) return;
    if (SearchPlayerItem* slot = empty.front().Get())
      if (rosterIndex < static_cast<int>(gm->m_AllPlayersInfos.size()))
        slot->SetupBot(gm->m_AllPlayersInfos[static_cast<size_t>(rosterIndex)]);
    // The slot is used up even if its reference or the roster entry is missing, so the list
    // shrinks on each call and the waiting loop can end.
    empty.erase(empty.begin());
  };
  // Entries ahead of the player appear at once: with place 3, entries 0, 1 and 2 fill here, and
  // the timed fills go on with 4, 5 and so on.
  for (int k = 0; k < place; ++k) fill(k);
  int next = place;
  float timer = 0.0f;
  float interval = platform::Random::Range(searchImitationTimeMin, searchImitationTimeMax);
  bool allFilled = empty.empty();
  while (!allFilled) {
    timer += platform::Time::deltaTime();
    if (timer > interval) {
      timer = 0.0f;
      interval = platform::Random::Range(searchImitationTimeMin, searchImitationTimeMax);
      fill(next + 1);  // the entry after the player's own
      ++next;
      allFilled = empty.empty();
    }
    co_await platform::NextFrame();
  }
  if (UIManager* ui = UIManager::Instance) ui->GoToGame();
}

}  // namespace game
