#include "frontend/UIManager.h"

#include <string>

#include "frontend/BumpScript.h"
#include "frontend/RectTransformLerp.h"
#include "match/GameManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void UIManager::RefreshCoins() {
  if (platform::Text* t = coinsTxt.Get(); t && GameManager::Instance)
    t->SetText(std::to_string(GameManager::Instance->m_CurrentCoins));
}

void UIManager::RefreshTrophys() {
  if (platform::Text* t = trophyTxt.Get(); t && GameManager::Instance)
    t->SetText(std::to_string(GameManager::Instance->m_CurrentTrophys));
}

void UIManager::OnCoinsContainerShow() {
  if (!refreshAndBumpCoinsAfterShow) return;
  refreshAndBumpCoinsAfterShow = false;
  RefreshCoins();
  if (BumpScript* bump = coinsContainerBump.Get()) bump->Bump();
}

void UIManager::OnTrophysContainerShow() {
  if (!refreshAndBumpTrophysAfterShow) return;
  refreshAndBumpTrophysAfterShow = false;
  RefreshTrophys();
  if (BumpScript* bump = trophysContainerBump.Get()) bump->Bump();
}

void UIManager::Start_tutorialImage_FadeOut() { StartRoutine(tutorialImage_FadeOut()); }

platform::Routine UIManager::tutorialImage_FadeOut() {
  co_await platform::WaitForSeconds(2.5f);
  float timer = 0.0f;
  while (timer < 1.0f) {
    if (platform::Image* img = tutorialImg.Get())
      img->color = platform::Vec4(1, 1, 1, 1.0f - tutorialImg_FadeOutCurve.Evaluate(timer));
    timer += platform::Time::deltaTime();
    co_await platform::NextFrame();
  }
  if (platform::Image* img = tutorialImg.Get()) img->color = platform::Vec4(1, 1, 1, 0);
  if (RectTransformLerp* panel = tutorialPanel.Get()) panel->Hide();
}

}  // namespace game
