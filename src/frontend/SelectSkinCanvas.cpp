/*
 * Runs the skin screen, where a skin is picked from the unlocked cells or bought at random. Show()
 * borrows the coin counter and matches the cells to the unlocked list; both ways of changing skin
 * then save it, move the mark and end in Hide(), which hands the counter back. A purchase also
 * hides the main menu and starts a reveal, which lasts until ApplyClicked() brings the menu back.
 * The skin lists belong to SkinsManager and the coins to GameManager, so little state is kept
 * here.
 */
#include "frontend/SelectSkinCanvas.h"

#include <algorithm>

#include "cosmetics/SkinsManager.h"
#include "frontend/BumpScript.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/Texts.h"
#include "frontend/UIManager.h"
#include "frontend/UISelectSkinItem.h"
#include "match/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The counter changes parents with its local layout values kept, at a fixed drawing place.
void MoveCounter(UIManager& ui, platform::Transform& parent, int siblingIndex) {
  RectTransformLerp* coins = ui.coinsContainer.Get();
  if (!coins) return;
  // The parent comes first because a sibling index counts places under the current parent.
  coins->transform().SetParent(&parent, false);
  coins->transform().SetSiblingIndex(siblingIndex);
}

}  // namespace

void SelectSkinCanvas::Show() {
  for (auto& r : rects)
    if (RectTransformLerp* l = r.Get()) l->Show();
  UIManager* ui = UIManager::Instance;
  if (ui) MoveCounter(*ui, transform(), 1);
  SkinsManager* skins = SkinsManager::s_Instance;
  if (!skins) return;
  // Cells are matched to the unlocked list on each opening, so a skin won in an earlier visit
  // shows as unlocked the next time.
  for (auto& ref : skinItems)
    if (UISelectSkinItem* item = ref.Get())
      Contains(skins->m_CurrentUnlockedSkins, item->m_SkinIdx) ? item->Unlock() : item->Lock();
  if (platform::CanvasGroup* cg = m_UnlockRandomBtnCG.Get()) {
    GameManager* gm = GameManager::Instance;
    const bool affordable = gm && gm->m_CurrentCoins >= skins->m_SkinPrice;
    // Full alpha needs both enough coins and a skin left to win: at a price of 300, 300 coins are
    // enough, while 299 dim the button to 0.5.
    cg->alpha = affordable && !skins->m_LockedSkins.empty() ? 1.0f : 0.5f;
  }
  UIManager::ScreenShown("skins");
}

void SelectSkinCanvas::Hide() {
  for (auto& r : rects)
    if (RectTransformLerp* l = r.Get()) l->Hide();
  if (UIManager* ui = UIManager::Instance)
    if (MainMenuCanvas* menu = ui->mainMenuCanvas.Get()) MoveCounter(*ui, menu->transform(), 2);
}

void SelectSkinCanvas::UnlockRandomBtnClick() {
  SkinsManager* skins = SkinsManager::s_Instance;
  GameManager* gm = GameManager::Instance;
  UIManager* ui = UIManager::Instance;
  if (!skins || !gm || !ui) return;
  const int price = skins->m_SkinPrice;
  // This reason is tested before the price, so a player who owns everything isn't told to collect
  // more coins.
  if (skins->m_LockedSkins.empty()) return TellWhyNot(Texts::Get("skins.allUnlocked"));
  if (gm->m_CurrentCoins < price) return TellWhyNot(Texts::Format("skins.need", {std::to_string(price)}));
  // A second tap while the screen slides out must not buy twice.
  if (!rects.empty() && rects[0] && rects[0]->hide) return;
  gm->AddCoins(-price, false);  // the coin label follows the director's new total
  if (BumpScript* bump = ui->coinsContainerBump.Get()) bump->Bump();
  // The draw relies on the check above having found at least one locked skin.
  const int skin = skins->GetRandomLockedSkin();
  skins->UnlockSkin(skin);
  skins->m_CurrentPlayerSkin = skin;
  skins->SaveCurrentSkin();
  skins->UpdatePlayerSkinUI();
  MarkCurrent(skin);
  if (MainMenuCanvas* menu = ui->mainMenuCanvas.Get()) menu->Hide();
  Hide();
  // With both screens sliding out, the backdrop, the apply button and the dance make up the
  // reveal; ApplyClicked() has to undo all three.
  if (platform::GameObject* bg = ui->m_ApplySkinRotatingBackground.Get()) bg->SetActive(true);
  if (RectTransformLerp* apply = ui->m_ApplySkinButtonRect.Get()) apply->Show();
  ui->MainMenu_PlayDance();
  onSkinUnlocked.Invoke(skin);
  UIManager::ScreenShown("skin-reveal");
}

void SelectSkinCanvas::ApplyClicked() {
  UIManager* ui = UIManager::Instance;
  if (!ui) return;
  RectTransformLerp* apply = ui->m_ApplySkinButtonRect.Get();
  if (apply && apply->hide) return;  // already on its way out
  // Sets `hide` on the button at once, which is what makes a second tap stop at the check above.
  if (apply) apply->Hide();
  if (platform::GameObject* bg = ui->m_ApplySkinRotatingBackground.Get()) bg->SetActive(false);
  ui->MainMenu_StopDance();
  if (MainMenuCanvas* menu = ui->mainMenuCanvas.Get()) menu->Show();
}

void SelectSkinCanvas::OnSkinSelect(UISelectSkinItem& sender) {
  if (sender.m_IsLocked) return;
  SkinsManager* skins = SkinsManager::s_Instance;
  UIManager* ui = UIManager::Instance;
  if (!skins || !ui) return;
  skins->m_CurrentPlayerSkin = sender.m_SkinIdx;
  skins->UpdatePlayerSkin();
  skins->SaveCurrentSkin();
  ui->MainMenu_PlayerPreview_GoDownAnimation_UpdateSkin = true;
  if (platform::Animator* a = ui->playerContainerAnimator.Get()) {
    a->SetBool("GoDown", true);
    a->SetSpeed(3.0f);
  }
  MarkCurrent(sender.m_SkinIdx);
  Hide();
}

// Clears the mark on all cells before setting one, so the previous skin needn't be remembered. The
// skin number is used as a position in skinItems, and one outside the list, such as -1, leaves no
// cell marked.
void SelectSkinCanvas::MarkCurrent(int skin) {
  for (auto& ref : skinItems)
    if (UISelectSkinItem* item = ref.Get())
      if (platform::GameObject* mark = item->isCurrentSkinIndication.Get()) mark->SetActive(false);
  if (skin >= 0 && skin < static_cast<int>(skinItems.size()))
    if (UISelectSkinItem* item = skinItems[static_cast<size_t>(skin)].Get())
      if (platform::GameObject* mark = item->isCurrentSkinIndication.Get()) mark->SetActive(true);
}

void SelectSkinCanvas::TellWhyNot(const std::string& why) {
  platform::GameObject* popup = m_NeedPopup.Get();
  if (!popup) return;
  if (platform::Text* label = m_NeedLabel.Get()) label->SetText(why);
  popup->SetActive(true);
  // Each refusal restarts the countdown. With 1.5 seconds set, a second tap after 1 second keeps
  // the popup up until 2.5; the first routine, left running, would close it at 1.5.
  StopAllRoutines();
  StartRoutine(hideNeedLabel());
}

platform::Routine SelectSkinCanvas::hideNeedLabel() {
  co_await platform::WaitForSecondsRealtime(m_NeedLabelSeconds);
  // Looked up again after the wait, since the popup may have gone in the meantime.
  if (platform::GameObject* popup = m_NeedPopup.Get()) popup->SetActive(false);
}

}  // namespace game
