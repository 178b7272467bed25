/*
 * Runs a headless match from the menu, fills the interface with long texts and asks each Text in
 * the scene whether it fits its box. Language is the outer loop, window shape the next and stage
 * the innermost, so each stage's texts are measured in every pairing of the other two. Each round
 * sets its texts, runs one frame to lay them out, and only then measures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessMatch.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/RaceHud.h"
#include "frontend/SearchPlayerItem.h"
#include "frontend/SearchPlayersCanvas.h"
#include "frontend/SettingsCanvas.h"
#include "frontend/Texts.h"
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

// Recurses to the root and joins the names on the way back down, so a Label under Button under
// Canvas reads Canvas/Button/Label in a failure message.
std::string PathOf(const platform::Transform& t) {
  const platform::Transform* parent = t.parent();
  return (parent ? PathOf(*parent) + "/" : std::string()) + t.gameObject().name;
}

// Every label of every screen, shown or not, measured by its own layout at the window shapes
// the game runs in, in each of its languages, with the longest texts the game puts in them.
TEST(LabelsFit, EveryLabelFitsItsBoxInPortraitAndLandscapeInEveryLanguage) {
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
  // With no stages the innermost loop would measure nothing and the test would pass empty.
  ASSERT_FALSE(gm->m_GameStages.empty());
  auto* hud = gm->scene().FindObjectOfType<game::RaceHud>(true);
  ASSERT_NE(hud, nullptr);

  // The settings screen and its credits fill their captions in as they open.
  auto* settings = gm->scene().FindObjectOfType<game::SettingsCanvas>(true);
  ASSERT_NE(settings, nullptr);
  ASSERT_GE(game::Texts::Tables().size(), 2u);

  const struct { int width, height; } shapes[] = {{540, 960}, {960, 540}};
  for (const game::Texts::Table& table : game::Texts::Tables()) {
    game::Texts::Choose(table.language, gm->scene());
    // Opened after the language is chosen, so the captions filled in on opening come from that
    // table.
    settings->Show();
    settings->ShowCredits();
    // rfind from position 0 can match only at the start, so 0 means the credits begin with this
    // language's text.
    ASSERT_EQ(settings->creditsText->text.rfind(game::Texts::Get("credits.madeWith"), 0), 0u);
    for (const auto& shape : shapes) {
      platform::Screen::SetSize(shape.width, shape.height);
      for (size_t i = 0; i < gm->m_GameStages.size(); ++i) {
        const game::GameStage& stage = gm->m_GameStages[i];
        ui->m_StageNLabel->SetText(stage.m_Name);
        hud->ruleText->SetText(
            game::RaceHud::RuleLine(static_cast<int>(i) + 1, stage.m_Name, stage.m_LeftPlayers, stage.m_IsLastStage));
        // Stage 1 takes 16 racers and stage 2 takes 12, hence two-digit counts and a 16th place.
        hud->qualifiedText->SetText(game::RaceHud::QualifiedLine(12, 12));
        hud->placeText->SetText(game::RaceHud::Ordinal(16));
        match.engine().Frame(HeadlessMatch::kDt);  // laid out for this shape
        for (platform::Text* text : gm->scene().FindObjectsOfType<platform::Text>(true))
          EXPECT_TRUE(text->Fits()) << platform::SystemLanguageName(table.language) << " " << PathOf(text->transform())
                                    << " '" << text->text << "' at " << shape.width << "x" << shape.height << " (size "
                                    << text->ResolvedFontSize() << ")";
      }
    }
    settings->Hide();
  }
  // Language and screen size are set by static calls, not on the match, so later tests in this
  // process would inherit the last round's values.
  game::Texts::SetCurrent(platform::SystemLanguage::English);
  platform::Screen::SetSize(540, 960);
}

}  // namespace
