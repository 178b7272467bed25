/*
 * Leads the player from the menu through matchmaking and the stages to the end of a match, mostly
 * by reacting: a click, a finished slide or a finished animation triggers the next step. Awake
 * hooks the menu side, and Listen subscribes to the match director, whose events drive the stick,
 * counters, result labels and tutorial. A payout takes two steps: its event stores the total and
 * raises a flag, and the panel's shown handler consumes the flag and updates the label. The timed
 * sequences are routines that look their targets up again after each wait.
 */
#include "frontend/UIManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "cosmetics/SkinsManager.h"
#include "frontend/BumpScript.h"
#include "frontend/LocalizedText.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/SearchPlayersCanvas.h"
#include "frontend/SettingsCanvas.h"
#include "match/GameManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void UIManager::Awake() {
  Instance = this;
  // The listeners capture a Ref instead of this and test it on each call, so they do nothing once
  // it no longer resolves.
  platform::Ref<UIManager> self(this);
  if (platform::Button* play = mainMenuPlayButton.Get())
    play->onClick.AddListener([self] {
      if (UIManager* ui = self.Get()) ui->OnMainMenuPlayButtonClicked();
    });
  // Only the first rectangle is hooked, so the match starts once and not once for each sliding
  // panel.
  if (SearchPlayersCanvas* search = searchPlayersCanvas.Get(); search && !search->rects.empty())
    if (RectTransformLerp* first = search->rects[0].Get())
      first->onHideLerpEnded.AddListener([self] {
        if (UIManager* ui = self.Get()) ui->OnSearchPlayersCanvasHidden();
      });
}

// Each call adds a full set of listeners, so call it once per director; a second call would handle
// every event twice.
void UIManager::Listen(GameManager& gm) {
  platform::Ref<UIManager> self(this);
  platform::Ref<GameManager> director(&gm);
  gm.onTrophysChanged.AddPersistentListener([self](int total, bool show) {
    if (UIManager* ui = self.Get()) ui->TrophysChanged(total, show);
  });
  gm.onCoinsChanged.AddPersistentListener([self](int total, bool show) {
    if (UIManager* ui = self.Get()) ui->CoinsChanged(total, show);
  });
  gm.onRaceStarted.AddPersistentListener([self] {
    if (UIManager* ui = self.Get())
      if (platform::GameObject* stick = ui->joystick.Get()) stick->SetActive(true);
  });
  gm.onStageFinalized.AddPersistentListener([self] {
    if (UIManager* ui = self.Get())
      if (platform::GameObject* stick = ui->joystick.Get()) stick->SetActive(false);
  });
  gm.onRaceEnded.AddPersistentListener([self, director](bool qualified) {
    UIManager* ui = self.Get();
    GameManager* g = director.Get();
    // The stage is read when the race ends, not when the listener is added, because the current
    // stage changes during the match.
    if (ui && g) ui->ShowRaceResult(qualified, g->CurrentGameStage().m_IsLastStage);
  });
  gm.onCountdownStarted.AddPersistentListener([self](bool firstGame) {
    UIManager* ui = self.Get();
    if (!ui || !firstGame) return;
    if (RectTransformLerp* panel = ui->tutorialPanel.Get()) panel->Show();
    ui->Start_tutorialImage_FadeOut();
  });
}

void UIManager::Start() {
  // The effect is static and survives from an earlier load, so it can be played before the block
  // below, which creates it only when it is missing.
  if (VictoryMusicPlaying()) {
    MainMenu_PlayFireworks();
    MainMenu_PlayDance();
  }
  if (!s_MainMenuVictoryFireworks && m_MainMenuVictoryFireworksPrefab) {
    platform::Transform* at = m_MainMenuVictoryFireworksSpawnPosition.Get();
    const platform::Vec3 position = at ? at->position() : platform::Vec3(0.0f);
    auto* fireworks = scene().Instantiate<platform::ParticleSystem>(m_MainMenuVictoryFireworksPrefab, position,
                                                                    platform::IdentityQuat());
    if (fireworks) {
      // Keeps the effect alive across scene loads; otherwise the static reference would go stale
      // and each menu load would create another.
      fireworks->gameObject().DontDestroyOnLoad();
      s_MainMenuVictoryFireworks = fireworks;
    }
  }
  ScreenShown("menu");
}

// ---- from the menu into a race ----

void UIManager::OnMainMenuPlayButtonClicked() {
  if (MainMenuCanvas* menu = mainMenuCanvas.Get()) menu->Hide();
  // The same go-down animation also serves skin changes; this flag tells the finish handler to
  // open the search screen.
  MainMenu_PlayerPreview_GoDownAnimation_GoToGame = true;
  if (platform::Animator* a = playerContainerAnimator.Get()) {
    a->SetBool("GoDown", true);
    a->SetSpeed(1.0f);
  }
}

// Going to the game wins when both flags are set, and the skin flag then waits for the next
// finish. That path leaves GoDown true, so the preview stays down, while a skin change clears it
// after the new skin is applied out of view.
void UIManager::MainMenu_PlayerContainer_GoDownAnimationFinished() {
  if (MainMenu_PlayerPreview_GoDownAnimation_GoToGame) {
    if (SearchPlayersCanvas* search = searchPlayersCanvas.Get()) search->Show();
    MainMenu_PlayerPreview_GoDownAnimation_GoToGame = false;
    ScreenShown("matchmaking");
    return;
  }
  if (MainMenu_PlayerPreview_GoDownAnimation_UpdateSkin) {
    if (SkinsManager* skins = SkinsManager::s_Instance) skins->UpdatePlayerSkinUI();
    MainMenu_PlayerPreview_GoDownAnimation_UpdateSkin = false;
    if (platform::Animator* a = playerContainerAnimator.Get()) a->SetBool("GoDown", false);
  }
}

void UIManager::MainMenu_PlayerContainer_GoUpAnimationFinished() {
  if (platform::Animator* a = playerContainerAnimator.Get()) a->SetSpeed(1.0f);
}

void UIManager::GoToGame() {
  if (RectTransformLerp* c = coinsContainer.Get()) c->Hide();
  if (RectTransformLerp* t = trophyContainer.Get()) t->Hide();
  // Only asks the search screen to hide; spawning and the countdown wait for
  // OnSearchPlayersCanvasHidden.
  if (SearchPlayersCanvas* search = searchPlayersCanvas.Get()) search->Hide();
  if (platform::GameObject* bg = background.Get()) bg->SetActive(false);
  if (platform::Camera* preview = mainMenuPlayerPreviewCamera.Get()) preview->SetEnabled(false);
  if (GameManager* gm = GameManager::Instance)
    if (platform::Camera* cam = gm->mainCamera.Get()) cam->SetEnabled(true);
}

void UIManager::OnSearchPlayersCanvasHidden() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  gm->SpawnPlayerAndBots();
  gm->BeginGameCountdown();
  platform::Analytics::Of(scene().engine()).GameStarted();
  ScreenShown("race");
}

// ---- between stages and at the end ----

void UIManager::TapToContinueClicked() {
  RectTransformLerp* button = m_TapToContinueButtonContainer.Get();
  if (button && button->hide) return;  // already sliding out: a second tap acts once
  // Looked up before anything is hidden, so a tap without a director leaves the button where it
  // is.
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  if (button) button->Hide();
  if (RectTransformLerp* q = m_QualifiedLabelRect.Get()) q->Hide();
  if (RectTransformLerp* s = m_StageNLabelContainer.Get()) s->Show();
  // With three stages, index 1 gives next 2 and shows the last stage's name; index 2 gives 3,
  // which is out of range and leaves the label unchanged.
  const auto next = static_cast<size_t>(gm->m_CurrentGameStageIdx + 1);
  if (platform::Text* label = m_StageNLabel.Get(); label && next < gm->m_GameStages.size())
    label->SetText(gm->m_GameStages[next].m_Name);
  if (RectTransformLerp* w = m_WaitingForPlayersLabelContainer.Get()) w->Show();
  StartRoutine(tapToContinue_WaitingForPlayers());
}

platform::Routine UIManager::tapToContinue_WaitingForPlayers() {
  co_await platform::WaitForSeconds(3.0f);
  // The director is fetched after the wait, since it may have gone during those three seconds. The
  // panels are hidden only after the next stage has been asked for.
  if (GameManager* gm = GameManager::Instance) gm->StartNextStage();
  for (RectTransformLerp* panel : {m_StageNLabelContainer.Get(), m_WaitingForPlayersLabelContainer.Get(),
                                   coinsContainer.Get(), trophyContainer.Get()})
    if (panel) panel->Hide();
  ScreenShown("race");
}

void UIManager::TapToExitClicked() {
  // Only starts the slide-out; the scene load is left to TapToExitContainerHidden.
  if (RectTransformLerp* button = m_TapToExitButtonContainer.Get()) button->Hide();
}

void UIManager::TapToExitContainerHidden() { scene().engine().LoadScene(0); }

// ---- victory over the menu ----

void UIManager::MainMenu_PlayFireworks() {
  if (SettingsCanvas::s_ReducedMotion) return;  // screen-filling: not for a player who asked for less motion
  if (platform::ParticleSystem* p = s_MainMenuVictoryFireworks.Get()) p->Play(true);
}

void UIManager::MainMenu_StopFireworks() {
  // Reduced motion is not checked here, so fireworks already running can still be stopped after
  // the setting is turned on.
  if (platform::ParticleSystem* p = s_MainMenuVictoryFireworks.Get())
    p->Stop(true, platform::ParticleSystem::StopBehavior::StopEmitting);
}

void UIManager::MainMenu_PlayDance() {
  if (platform::Animator* a = m_PlayerAnimator.Get()) {
    // The index is set before the Dance flag, so the dance does not begin with an old index.
    a->SetInteger("DanceIdx", platform::Random::Range(0, 7));
    a->SetBool("Dance", true);
  }
}

void UIManager::MainMenu_StopDance() {
  // The dance lasts as long as the tune, so a caller that wants it to end must stop the music
  // first.
  if (VictoryMusicPlaying()) return;
  if (platform::Animator* a = m_PlayerAnimator.Get()) a->SetBool("Dance", false);
}

bool UIManager::VictoryMusicPlaying() {
  platform::AudioSource* s = s_VictoryMusic.Get();
  return s && s->IsPlaying();
}

void UIManager::RefreshCoins() {
  // A count still running would overwrite the new total with its next intermediate value.
  StopRoutine(m_CoinCount);
  ShowCoins(m_Coins);
}

void UIManager::ShowCoins(int coins) {
  // Recorded even without a label, because the next payout counts up from this number.
  m_ShownCoins = coins;
  if (platform::Text* t = coinsTxt.Get()) t->SetText(std::to_string(coins));
}

void UIManager::RefreshTrophys() {
  if (platform::Text* t = trophyTxt.Get()) t->SetText(std::to_string(m_Trophys));
}

// A payout slides the trophy panel in, then the coin panel; each shows its new total and
// bumps once in. Any other change shows at once.
void UIManager::CoinsChanged(int total, bool show) {
  m_Coins = total;
  if (!show) {
    RefreshCoins();
    return;
  }
  // Raised before the panels are shown, so the shown handler finds it however soon it runs.
  refreshAndBumpCoinsAfterShow = true;
  ShowCounters();
}

void UIManager::TrophysChanged(int total, bool show) {
  m_Trophys = total;
  if (!show) {
    RefreshTrophys();
    return;
  }
  refreshAndBumpTrophysAfterShow = true;
  ShowCounters();
}

// Shows both panels even when one total changed; the handler of the other finds its flag down and
// does nothing.
void UIManager::ShowCounters() {
  if (RectTransformLerp* t = trophyContainer.Get()) t->Show();
  if (RectTransformLerp* c = coinsContainer.Get()) c->Show();
}

void UIManager::ShowRaceResult(bool qualified, bool lastStage) {
  if (!qualified) {
    if (RectTransformLerp* label = m_NotQualifiedLabelRect.Get()) label->Show();
    return;
  }
  if (RectTransformLerp* label = m_QualifiedLabelRect.Get()) label->Show();
  // Winning the last stage reuses the qualified label with other words.
  if (lastStage) LocalizedText::Relabel(m_QualifiedLabel.Get(), "race.won");
}

void UIManager::OnCoinsContainerShow() {
  if (!refreshAndBumpCoinsAfterShow) return;
  // Cleared at once, so showing the panel later without a payout does not count again.
  refreshAndBumpCoinsAfterShow = false;
  StopRoutine(m_CoinCount);
  m_CoinCount = StartRoutine(CountCoinsUp());
}

// From what the counter shows to the new total, a chime a step, then the bump.
platform::Routine UIManager::CountCoinsUp() {
  const int from = m_ShownCoins;
  const long long gap = static_cast<long long>(m_Coins) - from;
  // From 100 to 120 the gap is 20 and the steps are 8, showing 102, 105, 107 and so on up to 120;
  // a gap of 3 takes 3 steps of one coin. A negative gap counts down, and a zero gap skips the
  // loop but still bumps and raises onCoinsCounted. The wide type keeps the product from
  // overflowing.
  const int steps = static_cast<int>(std::min<long long>(std::llabs(gap), std::max(coinCountSteps, 1)));
  for (int i = 1; i <= steps; ++i) {
    co_await platform::WaitForSeconds(coinStepSeconds);
    ShowCoins(static_cast<int>(from + gap * i / steps));
    onCoinStep.Invoke();
  }
  // The gap was fixed at the start, so this catches a total that changed during the count.
  ShowCoins(m_Coins);
  if (BumpScript* bump = coinsContainerBump.Get()) bump->Bump();
  onCoinsCounted.Invoke();
}

void UIManager::OnTrophysContainerShow() {
  if (!refreshAndBumpTrophysAfterShow) return;
  refreshAndBumpTrophysAfterShow = false;
  RefreshTrophys();
  if (BumpScript* bump = trophysContainerBump.Get()) bump->Bump();
}

void UIManager::Start_tutorialImage_FadeOut() { StartRoutine(tutorialImage_FadeOut()); }

platform::Routine UIManager::tutorialImage_FadeOut() {
  // The picture stays for 2.5 seconds, then fades for one. With the default linear curve, a timer
  // of 0.25 gives an alpha of 0.75.
  co_await platform::WaitForSeconds(2.5f);
  float timer = 0.0f;
  while (timer < 1.0f) {
    if (platform::Image* img = tutorialImg.Get())
      img->color = platform::Vec4(1, 1, 1, 1.0f - tutorialImg_FadeOutCurve.Evaluate(timer));
    timer += platform::Time::deltaTime();
    co_await platform::NextFrame();
  }
  // The loop ends before the curve is read at 1, so full transparency is set explicitly.
  if (platform::Image* img = tutorialImg.Get()) img->color = platform::Vec4(1, 1, 1, 0);
  if (RectTransformLerp* panel = tutorialPanel.Get()) panel->Hide();
}

}  // namespace game
