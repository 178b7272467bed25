/*
 * Puts the game's scene into an engine and, on request, jumps past the menu and lobby into the
 * first stage. InstallGame has to come first: StartFirstStage works through the game director and
 * UI singletons and returns without doing anything if either is missing.
 */
#include "app/GameSession.h"

#include "content/GameScene.h"
#include "feedback/SoundManager.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/UIManager.h"
#include "match/GameManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace app {

void InstallGame(platform::Engine& engine, int courseId, const std::filesystem::path& assets) {
  game::GameScene::Configure(engine);
  const auto folder = assets.empty() ? game::GameScene::AssetsFolder() : assets;
  // Folder and course are captured by value, so the builder doesn't depend on this call's locals
  // if the engine runs it again later.
  engine.SetSceneBuilder(
      0, [folder, courseId](platform::Scene& scene) { game::GameScene::Build(scene, folder, courseId); });
  engine.BuildSceneNow(0);
}

void StartFirstStage(platform::Engine& engine) {
  game::GameManager* gm = game::GameManager::Instance;
  game::UIManager* ui = game::UIManager::Instance;
  if (!gm || !ui) return;
  // What the lobby would have done, without waiting for it.
  gm->m_PlayerPlaceInList = platform::Random::Range(1, 12);
  gm->CreatePlayersInfo();
  if (game::MainMenuCanvas* menu = ui->mainMenuCanvas.Get()) menu->Hide();
  ui->GoToGame();
  // The play button's scene-bound event fades the menu music out.
  if (game::SoundManager* sound = game::SoundManager::s_Instance) sound->StopMainMenuMusic();
  gm->SpawnPlayerAndBots();
  gm->BeginGameCountdown();
  platform::Analytics::Of(engine).GameStarted();
  game::UIManager::ScreenShown("race");
}

}  // namespace app
