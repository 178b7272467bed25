/*
 * Checks the race HUD's wording and its count of finishers. The first test installs the text
 * tables and compares the lines the HUD builds in English and then in Spanish. The second runs a
 * headless race through its countdown, adds finishers by hand and runs a frame before each reading
 * of the HUD. The language and the settings store are shared by the whole process, so each is set
 * before the code that reads it.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessMatch.h"
#include "content/GameScene.h"
#include "content/TextTables.h"
#include "frontend/RaceHud.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/Texts.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/ui/Text.h"

namespace {

using app::HeadlessMatch;

TEST(RaceHudText, LinesReadAsThePlayerExpects) {
  game::Texts::Install(game::TextTables::Load(game::GameScene::AssetsFolder() / "texts"));
  game::Texts::SetCurrent(platform::SystemLanguage::English);
  EXPECT_EQ(game::RaceHud::QualifiedLine(5, 12), "QUALIFIED 5 / 12");
  EXPECT_EQ(game::RaceHud::QualifiedLine(14, 12), "QUALIFIED 12 / 12") << "late finishers do not overfill it";
  EXPECT_EQ(game::RaceHud::RuleLine(2, "Door Dash", 8, false), "ROUND 2 \u2014 DOOR DASH \u00b7 first 8 qualify");
  EXPECT_EQ(game::RaceHud::RuleLine(4, "Final", 1, true), "ROUND 4 \u2014 FINAL \u00b7 first across wins");
  // A stage name that already opens with its round number becomes the whole heading, so no second
  // "ROUND 1" is put before it.
  EXPECT_EQ(game::RaceHud::RuleLine(1, "Round 1 - Tumble Run", 12, false),
            "ROUND 1 - TUMBLE RUN \u00b7 first 12 qualify");
  // 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21 goes back to "st".
  const std::pair<int, const char*> places[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"}};
  for (const auto& [n, text] : places) EXPECT_EQ(game::RaceHud::Ordinal(n), text);

  game::Texts::SetCurrent(platform::SystemLanguage::Spanish);
  EXPECT_EQ(game::RaceHud::QualifiedLine(5, 12), "CLASIFICADOS 5 / 12");
  EXPECT_EQ(game::RaceHud::RuleLine(2, "Door Dash", 8, false), "RONDA 2 \u2014 DOOR DASH \u00b7 pasan los 8 primeros");
  EXPECT_EQ(game::RaceHud::Ordinal(21), "21.\u00ba");
  // The current language outlives the test, so English is put back for whatever runs next.
  game::Texts::SetCurrent(platform::SystemLanguage::English);
}

// The count follows the finishing list, one bump a finisher, and warns when few places are left.
TEST(RaceHudCount, TheCountIsTheFinishingListAndWarnsNearTheEnd) {
  platform::Random::InitState(5);
  platform::Settings::Store().OpenInMemory();
  HeadlessMatch match(HeadlessMatch::Opening::Race);
  game::GameManager* gm = game::GameManager::Instance;
  auto* hud = match.engine().scene().FindObjectOfType<game::RaceHud>();
  ASSERT_NE(hud, nullptr);
  match.engine().Frame(HeadlessMatch::kDt);
  EXPECT_FALSE(hud->ruleCard->hide) << "the rule shows before GO";
  const std::string rule = hud->ruleText->text;
  EXPECT_NE(rule.find("first " + std::to_string(gm->CurrentGameStage().m_LeftPlayers) + " qualify"), std::string::npos)
      << rule;
  // At most 300 frames, five seconds of game time, so a countdown that never ends fails the
  // assertion below instead of hanging.
  for (int i = 0; i < 60 * 5 && !gm->m_IsGameStarted; ++i) match.engine().Frame(HeadlessMatch::kDt);
  ASSERT_TRUE(gm->m_IsGameStarted);
  // The loop stops on the frame that sets the flag; one more lets the HUD react even if it was
  // updated earlier in that frame.
  match.engine().Frame(HeadlessMatch::kDt);
  EXPECT_TRUE(hud->ruleCard->hide);
  EXPECT_FALSE(hud->panel->hide);

  const int places = gm->CurrentGameStage().m_LeftPlayers;
  ASSERT_GT(places, 3);
  int bots = 0;
  for (const game::PlayerInfo& p : gm->m_CurrentStagePlayersInfos) {
    // Stops one short of the places, leaving the last one open: with 12 places, 11 finishers are
    // added.
    if (p.m_Id == 1 || bots == places - 1) continue;
    gm->AddFinishedPlayer(p);
    ++bots;
    match.engine().Frame(HeadlessMatch::kDt);
    EXPECT_EQ(hud->shownFinished(), static_cast<int>(gm->m_FinishedPlayers.size()));
    EXPECT_EQ(hud->qualifiedText->text, game::RaceHud::QualifiedLine(bots, places));
    const bool warned = hud->qualifiedText->color == hud->warningColour;
    // The limit itself already warns. With 12 places and a limit of 3, 8 finishers leave 4 and no
    // warning, while 9 leave 3 and the warning colour.
    EXPECT_EQ(warned, places - bots <= hud->warnWhenPlacesLeft) << bots;
  }
}

}  // namespace
