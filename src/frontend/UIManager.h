#pragma once
#include <string>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"

namespace platform {
class Animator;
class AudioSource;
class Button;
class Camera;
class GameObject;
class Image;
class ParticleSystem;
class Text;
class Transform;
}  // namespace platform

namespace game {

class BumpScript;
class GameManager;
class Joystick;
class MainMenuCanvas;
class RectTransformLerp;
class SearchPlayersCanvas;
class SelectSkinCanvas;

/// The front-end director: every screen and on-screen element, the coin and trophy
/// counters and the first-game tutorial.
class UIManager : public platform::Component {
 public:
  static inline UIManager* Instance = nullptr;

  // Tutorial
  platform::Ref<RectTransformLerp> tutorialPanel;
  platform::Ref<platform::Image> tutorialImg;
  platform::AnimationCurve tutorialImg_FadeOutCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  // Joystick
  platform::Ref<platform::GameObject> joystick;
  platform::Ref<Joystick> m_JoystickComponent;
  // MainMenuBackground
  platform::Ref<platform::GameObject> background;
  // Coins
  platform::Ref<RectTransformLerp> coinsContainer;
  platform::Ref<platform::Text> coinsTxt;
  platform::Ref<BumpScript> coinsContainerBump;
  bool refreshAndBumpCoinsAfterShow = false;
  /// A payout has landed on the coin counter (it shows the new total).
  platform::Event<> onCoinsCounted;
  /// One step of a payout counting up on the counter (the coin sound).
  platform::Event<> onCoinStep;
  /// A payout counts up in at most this many steps, this far apart.
  int coinCountSteps = 8;
  float coinStepSeconds = 0.1f;
  /// What the coin counter shows now (behind m_Coins while a payout counts up).
  int shownCoins() const { return m_ShownCoins; }
  /// The totals last announced by the match director: what the counters show once refreshed.
  int m_Coins = 0;
  int m_Trophys = 0;
  // Trophy
  platform::Ref<RectTransformLerp> trophyContainer;
  platform::Ref<platform::Text> trophyTxt;
  platform::Ref<BumpScript> trophysContainerBump;
  bool refreshAndBumpTrophysAfterShow = false;
  // MainMenuCanvas
  platform::Ref<MainMenuCanvas> mainMenuCanvas;
  platform::Ref<platform::Button> mainMenuPlayButton;
  platform::Ref<platform::Camera> mainMenuPlayerPreviewCamera;
  platform::Ref<platform::Animator> playerContainerAnimator;
  platform::Ref<platform::Animator> m_PlayerAnimator;
  static inline platform::Ref<platform::ParticleSystem> s_MainMenuVictoryFireworks;
  platform::Template m_MainMenuVictoryFireworksPrefab;
  platform::Ref<platform::Transform> m_MainMenuVictoryFireworksSpawnPosition;
  // SearchPlayersCanvas
  platform::Ref<SearchPlayersCanvas> searchPlayersCanvas;
  // SelectSkinCanvas
  platform::Ref<SelectSkinCanvas> selectSkinCanvas;
  platform::Ref<platform::GameObject> m_ApplySkinRotatingBackground;
  platform::Ref<RectTransformLerp> m_ApplySkinButtonRect;
  // MainMenu_PlayerPreview_GoDownAnimationStates
  bool MainMenu_PlayerPreview_GoDownAnimation_GoToGame = false;
  bool MainMenu_PlayerPreview_GoDownAnimation_UpdateSkin = false;
  // Game UI
  platform::Ref<RectTransformLerp> m_QualifiedLabelRect;
  platform::Ref<platform::Text> m_QualifiedLabel;
  platform::Ref<RectTransformLerp> m_NotQualifiedLabelRect;
  platform::Ref<RectTransformLerp> m_TapToContinueButtonContainer;
  platform::Ref<RectTransformLerp> m_TapToExitButtonContainer;
  platform::Ref<RectTransformLerp> m_StageNLabelContainer;
  platform::Ref<platform::Text> m_StageNLabel;
  platform::Ref<RectTransformLerp> m_WaitingForPlayersLabelContainer;
  /// The sound director's run-long victory tune: while it plays on over the menu after a
  /// won match, the menu celebrates.
  static inline platform::Ref<platform::AudioSource> s_VictoryMusic;

  /// Publishes the director and hooks the play button and the search screen's slide-out.
  void Awake() override;
  /// After a won match: fireworks and a dance over the fresh menu; creates the run-long
  /// fireworks effect on the very first load.
  void Start() override;
  /// A destroyed director must not stay reachable (its memory is gone).
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  /// Follows the match director: counters, the stick, the result labels and the tutorial.
  void Listen(GameManager& gm);

  void RefreshCoins();
  void RefreshTrophys();
  void OnCoinsContainerShow();
  void OnTrophysContainerShow();
  void Start_tutorialImage_FadeOut();

  // The flow of screens.
  void OnMainMenuPlayButtonClicked();
  void GoToGame();
  void OnSearchPlayersCanvasHidden();
  void TapToContinueClicked();
  void TapToExitClicked();
  void TapToExitContainerHidden();
  void MainMenu_PlayerContainer_GoDownAnimationFinished();
  void MainMenu_PlayerContainer_GoUpAnimationFinished();

  // Victory over the menu.
  void MainMenu_PlayFireworks();
  void MainMenu_StopFireworks();
  void MainMenu_PlayDance();
  void MainMenu_StopDance();

  /// Raised when a screen comes into view ("menu", "matchmaking", "race", "podium"): run
  /// summaries and screenshots follow the flow through it.
  static inline platform::Event<const std::string&> onScreenShown;
  static void ScreenShown(const std::string& name) { onScreenShown.Invoke(name); }

 private:
  void CoinsChanged(int total, bool show);
  void TrophysChanged(int total, bool show);
  void ShowCounters();
  void ShowRaceResult(bool qualified, bool lastStage);
  static bool VictoryMusicPlaying();
  platform::Routine tutorialImage_FadeOut();
  platform::Routine CountCoinsUp();
  void ShowCoins(int coins);
  int m_ShownCoins = 0;
  platform::RoutineId m_CoinCount{};
  platform::Routine tapToContinue_WaitingForPlayers();
};

}  // namespace game
