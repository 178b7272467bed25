#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessMatch.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/SearchPlayerItem.h"
#include "frontend/SearchPlayersCanvas.h"
#include "frontend/UIManager.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Transform.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

using app::HeadlessMatch;

std::string PathOf(const platform::Transform& t) {
  const platform::Transform* parent = t.parent();
  return (parent ? PathOf(*parent) + "/" : std::string()) + t.gameObject().name;
}

// Every label of every screen, shown or not, measured by its own layout at the window shapes
// the game runs in, with the longest texts the game puts in them.
TEST(LabelsFit, EveryLabelFitsItsBoxInPortraitAndLandscape) {
  platform::Random::InitState(3);
  platform::Settings::Store().OpenInMemory();
  HeadlessMatch match(HeadlessMatch::Opening::Menu);
  game::UIManager* ui = game::UIManager::Instance;
  game::GameManager* gm = game::GameManager::Instance;
  const std::string longest(20, 'W');  // a full-length nickname of the widest letter
  ui->mainMenuCanvas->nicknameInput->SetText(longest);
  if (game::SearchPlayersCanvas* lobby = ui->searchPlayersCanvas.Get())
    for (auto& item : lobby->botsItems)
      if (item && item->nicknameTxt) item->nicknameTxt->SetText(longest);
  ui->coinsTxt->SetText("9999999");
  ui->trophyTxt->SetText("9999999");
  std::vector<std::string> stageNames;
  for (const game::GameStage& stage : gm->m_GameStages) stageNames.push_back(stage.m_Name);
  ASSERT_FALSE(stageNames.empty());

  const struct { int width, height; } shapes[] = {{540, 960}, {960, 540}};
  for (const auto& shape : shapes) {
    platform::Screen::SetSize(shape.width, shape.height);
    for (const std::string& name : stageNames) {
      ui->m_StageNLabel->SetText(name);
      match.engine().Frame(HeadlessMatch::kDt);  // laid out for this shape
      for (platform::Text* text : gm->scene().FindObjectsOfType<platform::Text>(true))
        EXPECT_TRUE(text->Fits()) << PathOf(text->transform()) << " '" << text->text << "' at " << shape.width << "x"
                                  << shape.height << " (size " << text->ResolvedFontSize() << ")";
    }
  }
  platform::Screen::SetSize(540, 960);
}

}  // namespace
