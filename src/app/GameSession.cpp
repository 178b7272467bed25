#include "app/GameSession.h"

#include "content/GameScene.h"
#include "feedback/SoundManager.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/UIManager.h"
#include "match/Countries.h"
#include "match/GameManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace app {

void InstallGame(platform::Engine& engine) {
  game::GameScene::Configure(engine);
  const auto assets = game::GameScene::AssetsFolder();
  engine.SetSceneBuilder(0, [assets](platform::Scene& scene) { game::GameScene::Build(scene, assets); });
  engine.BuildSceneNow(0);
}

void StartFirstStage(platform::Engine& engine) {
  game::GameManager* gm = game::GameManager::Instance;
  if (!gm) return;
  // The main menu loads the player's flag; until it exists the session does it here.
  if (game::Countries* countries = game::Countries::Instance) countries->LoadPlayerCountry();
  gm->m_PlayerPlaceInList = platform::Random::Range(1, 12);
  gm->CreatePlayersInfo();
  if (game::UIManager* ui = game::UIManager::Instance) {
    if (auto* coins = ui->coinsContainer.Get()) coins->Hide();
    if (auto* trophies = ui->trophyContainer.Get()) trophies->Hide();
  }
  // The play button's scene-bound event fades the menu music out.
  if (game::SoundManager* sound = game::SoundManager::s_Instance) sound->StopMainMenuMusic();
  gm->SpawnPlayerAndBots();
  gm->BeginGameCountdown();
  platform::Analytics::Of(engine).GameStarted();
}

}  // namespace app
