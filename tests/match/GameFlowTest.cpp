/*
 * Takes the match director through a stage: roster, spawning, finishing, knockouts, rewards and
 * the countdown. The tests mostly call the director directly instead of letting characters run the
 * course, then step frames so that delayed removals and respawns take place. Results are read from
 * the director's lists, the stored settings and the fixture's counters of shown labels. BuildScene
 * has to come first because it creates the director, and StartStage then makes the roster and the
 * characters. The last tests cover the choice of the player's flag and need no match scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "content/CharacterTemplates.h"
#include "match/BeginGameCountDown.h"
#include "match/FinishTrigger.h"
#include "match/FinishTriggerReceiver.h"
#include "match/KnockoutTrigger.h"
#include "match/KnockoutTriggerReceiver.h"
#include "match/MatchFixture.h"
#include "platform/core/Settings.h"
#include "platform/core/SystemLanguage.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ragdoll/PuppetBehaviour.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace {

using tmtest::MatchFixture;
using tmtest::TemplateName;

TEST_F(MatchFixture, RosterGivesIdsByPositionAndTheStoredNickname) {
  BuildScene();
  platform::Settings::SetString("nickname", "Ace");
  gm->m_PlayerPlaceInList = 5;
  gm->CreatePlayersInfo();
  const std::vector<int> ids = Ids(gm->m_AllPlayersInfos);
  // A bot's id is its list position plus 2, while the human has id 1 wherever it stands. With the
  // human at position 5, id 7 is therefore missing.
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5, 6, 1, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(gm->m_AllPlayersInfos[5].m_Nickname, "Ace");
  std::set<std::string> names;
  for (const auto& p : gm->m_AllPlayersInfos) names.insert(p.m_Nickname);
  // 15 bot names and "Ace" make 16 different entries, so no nickname was drawn twice.
  EXPECT_EQ(names.size(), 16u);
  EXPECT_EQ(Ids(gm->m_CurrentStagePlayersInfos), ids);
}

TEST_F(MatchFixture, RosterDrawsCountriesByWeightAndNamesAFreshHumanPlayer) {
  BuildScene();
  // With a single positive weight the draw can give index 2 alone, which makes a random choice
  // testable. The human is left out of the check because its flag does not come from this draw.
  game::Countries::Instance->m_CountriesWeights = {0, 0, 5};
  gm->CreatePlayersInfo();
  EXPECT_EQ(gm->m_AllPlayersInfos[0].m_Nickname, "player");
  for (const auto& p : gm->m_AllPlayersInfos) {
    if (p.m_Id != 1) {
      EXPECT_EQ(p.m_CountryIdx, 2);
    }
  }
  // No positive weight at all: every bot still gets a valid flag.
  game::Countries::Instance->m_CountriesWeights = {0, 0, 0};
  gm->CreatePlayersInfo();
  for (const auto& p : gm->m_AllPlayersInfos) EXPECT_EQ(p.m_CountryIdx, 0);
}

// The spawn limit of 8 gives the ragdoll template to positions 0 to 7. The human holds position 5,
// which leaves 7 ragdoll bots and not 8, and the other 8 bots get the plain template. The limit
// goes by position and not by the number of bots made.
TEST_F(MatchFixture, SpawnUsesTheRagdollTemplateForTheLeadingPositionsOnly) {
  BuildScene();
  StartStage(5);
  int ragdoll = 0, plain = 0;
  for (auto& b : gm->bots) {
    const std::string& name = b->GetComponent<TemplateName>()->name;
    const int id = b->playerComponent->m_CurrentPlayerInfo.m_Id;
    const int position = id - 2;  // ids follow roster positions in the first stage
    EXPECT_EQ(name, position < 8 ? "ragdoll" : "plain") << id;
    (name == "ragdoll" ? ragdoll : plain)++;
  }
  EXPECT_EQ(ragdoll, 7);
  EXPECT_EQ(plain, 8);
  EXPECT_EQ(gm->player->transform().position(), location->m_SpawnPoints[5]->position());
}

TEST_F(MatchFixture, BotsTakeTheNearestFreeSpawnPointEarliestOnATie) {
  BuildScene(1, 4, 2, 8);
  // Four competitors for four points: the human and three bots, so each point ends up taken.
  gm->m_InitialPlayersCount = 4;
  // Human at x = 0; free points at distances 3, 1, 1 (the earlier of the 1s comes first).
  location->m_SpawnPoints[0]->SetPosition(platform::Vec3(0, 0, 0));
  location->m_SpawnPoints[1]->SetPosition(platform::Vec3(3, 0, 0));
  location->m_SpawnPoints[2]->SetPosition(platform::Vec3(-1, 0, 0));
  location->m_SpawnPoints[3]->SetPosition(platform::Vec3(1, 0, 0));
  StartStage(0);
  ASSERT_EQ(gm->bots.size(), 3u);
  // The points at -1 and 1 are equally far from the human. The one at -1 has index 2 and the one
  // at 1 has index 3, so the first bot gets -1. The point at 3 comes last although its index is
  // lowest.
  EXPECT_EQ(gm->bots[0]->transform().position().x, -1.0f);
  EXPECT_EQ(gm->bots[1]->transform().position().x, 1.0f);
  EXPECT_EQ(gm->bots[2]->transform().position().x, 3.0f);
  for (auto& b : gm->bots) EXPECT_EQ(b->currentControlPoint.Get(), groupPoints[0]);
}

TEST_F(MatchFixture, HumanThirdOfThreeQualifiesAndTheRaceEndsOnce) {
  BuildScene(2, 8, 3);
  StartStage(3);
  gm->PlayerFinished(BotById(2));
  gm->PlayerFinished(BotById(3));
  // Three places qualify, so the human takes the last one. The race ends and the label shows
  // within this call, while the qualified list is filled some frames later, once the human's
  // character has been removed.
  gm->PlayerFinished(gm->player.Get());
  EXPECT_FALSE(gm->m_IsGameStarted);
  EXPECT_EQ(qualifiedShows, 1);
  EXPECT_EQ(notQualifiedShows, 0);
  EXPECT_EQ(Ids(gm->m_FinishedPlayers), (std::vector<int>{2, 3, 1}));
  StepUntil([&] { return !gm->m_QualifiedPlayersInfos.empty(); }, 400);
  EXPECT_TRUE(gm->IsPlayerQualified());
}

TEST_F(MatchFixture, ThreeBotsFirstMakeTheHumanFinishFourth) {
  BuildScene(2, 8, 3);
  StartStage(3);
  // The third bot fills the last place, and that alone ends the race for the human: it is entered
  // as fourth without crossing the line and marked for removal. The stage is then finalised as
  // usual, with the human not among the qualified.
  for (int id : {2, 3, 4}) gm->PlayerFinished(BotById(id));
  EXPECT_EQ(notQualifiedShows, 1);
  EXPECT_EQ(Ids(gm->m_FinishedPlayers), (std::vector<int>{2, 3, 4, 1}));
  EXPECT_TRUE(gm->player->aboutToDestroy);
  StepUntil([&] { return !gm->m_QualifiedPlayersInfos.empty(); }, 400);
  EXPECT_FALSE(gm->IsPlayerQualified());
}

TEST_F(MatchFixture, DoubleCrossingsCountOnceAndStrangersAreRemoved) {
  BuildScene();
  StartStage(3);
  game::Player* bot = BotById(2);
  gm->PlayerFinished(bot);
  gm->PlayerFinished(bot);
  EXPECT_EQ(gm->m_FinishedPlayers.size(), 1u);

  game::Player* stranger = BotById(4);
  // Id 0 belongs to nobody in the roster. Such a character is removed when it crosses the line but
  // takes no place in the finishing order.
  stranger->m_CurrentPlayerInfo.m_Id = 0;
  // A Ref turns false once its object is destroyed, so it can be tested after the step where a raw
  // pointer could not be used.
  platform::Ref<game::Player> ref(stranger);
  gm->PlayerFinished(stranger);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(gm->m_FinishedPlayers.size(), 1u);
}

TEST_F(MatchFixture, AFinisherIsRemovedTwoAndAHalfSecondsLater) {
  BuildScene();
  StartStage(3);
  platform::Ref<game::Player> bot(BotById(2));
  gm->PlayerFinished(bot.Get());
  const int frames = StepUntil([&] { return !bot; }, 400);
  // 0.5 s walk-on wait plus 2 s: removed in the frame the second wait ends.
  EXPECT_GE(frames, 150);
  EXPECT_LE(frames, 152);
  EXPECT_TRUE(gm->m_QualifiedPlayersInfos.empty());  // only the human's removal finalises
}

TEST_F(MatchFixture, FinalizeStageFillsTheOrderWithEveryCompetitorOnce) {
  // Eight competitors qualify, but just two cross the line before the human's removal closes the
  // stage. The director has to add the other 14 itself behind those two, and they keep their
  // places.
  BuildScene(2, 8, 8);
  StartStage(2);
  gm->PlayerFinished(BotById(9));
  gm->PlayerFinished(gm->player.Get());
  ASSERT_GT(StepUntil([&] { return !gm->m_QualifiedPlayersInfos.empty(); }, 400), 0);
  std::vector<int> order = Ids(gm->m_FinishedPlayers);
  EXPECT_EQ(order.size(), 16u);
  EXPECT_EQ(order[0], 9);
  EXPECT_EQ(order[1], 1);
  std::sort(order.begin(), order.end());
  // No duplicates after sorting, together with a size of 16, means that each competitor is listed
  // exactly once.
  EXPECT_EQ(std::unique(order.begin(), order.end()), order.end());
  EXPECT_EQ(gm->m_QualifiedPlayersInfos.size(), 8u);
  Step();
  for (auto& b : gm->bots) EXPECT_FALSE(b);
}

TEST_F(MatchFixture, KnockoutsRespawnAndAreListedOncePerCompetitor) {
  BuildScene();
  StartStage(3);
  game::Player* bot = BotById(2);
  gm->PlayerKnockout(bot);
  Step();
  game::Player* again = BotById(2);
  ASSERT_NE(again, nullptr);
  // A knockout does not move the character. A new one with the same id takes its place at the
  // respawn point, so callers have to look it up again afterwards.
  EXPECT_NE(again, bot);
  EXPECT_EQ(again->transform().position(), location->m_ReSpawnPoints[0]->transform().position());
  EXPECT_TRUE(again->bot->isGameStarted);
  gm->PlayerKnockout(again);
  Step();
  // The second knockout respawns the bot again, but the list still holds its id once.
  EXPECT_EQ(Ids(gm->m_KnockoutPlayers), std::vector<int>{2});

  // The human is replaced in the same way: the old character dies and gm->player then refers to
  // the new one, so a kept reference goes stale.
  platform::Ref<game::Player> human = gm->player;
  gm->PlayerKnockout(human.Get());
  Step();
  EXPECT_FALSE(human);
  ASSERT_TRUE(gm->player);
  EXPECT_TRUE(gm->player->IsEndlessRunning());
}

// Flung off the course by whatever means, a racer is knocked out and comes back like one
// that fell, counted once per departure; one high over the course but within its bounds stays.
TEST_F(MatchFixture, RacersOutOfTheCourseBoundsAreKnockedOutAndRespawned) {
  BuildScene();  // spawns x 0..30 at z 0 and a respawn point at z 5: bounds x -20..50, y -20..20, z -20..25
  StartStage(3);
  int strays = 0;
  gm->onPlayerOutOfBounds.AddListener([&](const game::PlayerInfo&) { ++strays; });
  struct Case {
    int id;
    platform::Vec3 at;
    bool out;
  };
  // The cases sit close to the limits where they can: y 19 and the corner (49, -19, 24) are just
  // inside, z -21 is just outside. The others leave through the top, the bottom and the +X side.
  const std::vector<Case> cases = {{2, {5, 19, 0}, false}, {4, {5, 29512, 0}, true}, {9, {5, -30, 0}, true},
                                   {6, {80, 0, 0}, true},  {7, {0, 0, -21}, true},   {8, {49, -19, 24}, false}};
  std::map<int, game::Player*> before;
  for (const Case& c : cases) {
    before[c.id] = BotById(c.id);
    ASSERT_NE(before[c.id], nullptr);
    before[c.id]->transform().SetPosition(c.at);
  }
  platform::Ref<game::Player> human = gm->player;
  human->transform().SetPosition({0, 500, 0});
  Step();
  for (const Case& c : cases) {
    game::Player* now = BotById(c.id);
    ASSERT_NE(now, nullptr) << c.id;
    EXPECT_EQ(now != before[c.id], c.out) << c.id;
    if (c.out) {
      EXPECT_EQ(now->transform().position(), location->m_ReSpawnPoints[0]->transform().position()) << c.id;
    }
  }
  EXPECT_FALSE(human) << "the human comes back as a new character too";
  ASSERT_TRUE(gm->player);
  EXPECT_EQ(gm->player->transform().position(), location->m_ReSpawnPoints[0]->transform().position());
  // Four bots from the table and the human, who was put at y 500, make five departures.
  EXPECT_EQ(strays, 5);
  // The human comes first and the bots follow in roster order, whatever the order of the table.
  EXPECT_EQ(Ids(gm->m_KnockoutPlayers), (std::vector<int>{1, 4, 6, 7, 9}));
  Step(3);
  EXPECT_EQ(strays, 5) << "back on the course, nobody is counted again";
}

// The director sets no normal mode on a respawned bot: the game's template must already
// start its body kinematic, or every respawn stays fully simulated to the end of the stage.
TEST_F(MatchFixture, RespawnedBotOfTheGameTemplateStartsWithAKinematicBody) {
  BuildScene();
  // Has to come after BuildScene, which sets its own light template, and before StartStage, which
  // spawns from this one. Bot 2 stands at roster position 0, within the ragdoll limit, so it is
  // built from this template.
  gm->botPrefab = game::CharacterTemplates::Bot();
  StartStage(3);
  game::Player* bot = BotById(2);
  ASSERT_NE(bot, nullptr);
  gm->PlayerKnockout(bot);
  Step();
  game::Player* again = BotById(2);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->ragdollBehaviour.Get(), nullptr);
  EXPECT_EQ(again->ragdollBehaviour->normalMode(), platform::NormalMode::Kinematic);
  EXPECT_TRUE(again->ragdollBehaviour->partsKinematic());
}

// Every character carries several receivers (pelvis and root); two of them reporting in
// the same step must not replace, finish or knock out the character twice.
TEST_F(MatchFixture, ReportsFromSeveralCollidersActOncePerCharacter) {
  enum Report { Knockout, Finish };
  struct Case {
    const char* name;
    std::vector<Report> reports;
    int knockouts;  // knockout events sent
    size_t finished;
  };
  // The first report decides. After a knockout a finish no longer counts, and after a finish a
  // knockout sends no event.
  const Case cases[] = {
      {"two knockout colliders", {Knockout, Knockout}, 1, 0},
      {"knocked out, then its other collider in the finish", {Knockout, Finish}, 1, 0},
      {"finished, then its other collider in a knockout volume", {Finish, Knockout}, 0, 1},
      {"two finish colliders", {Finish, Finish}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // BuildScene appends to this list and uses its first entry for the respawn point. Without the
    // clear, later rounds would use a control point of the scene deleted at the end of the round
    // before.
    groupPoints.clear();
    BuildScene();
    StartStage(3);
    platform::GameObject* pit = scene().CreateObject("Pit");
    pit->AddComponent<game::KnockoutTrigger>();
    auto* pitVolume = pit->AddComponent<platform::BoxCollider>();
    platform::GameObject* line = scene().CreateObject("Line");
    line->AddComponent<game::FinishTrigger>();
    auto* lineVolume = line->AddComponent<platform::BoxCollider>();
    int knockouts = 0;
    gm->onPlayerKnockedOut.AddListener([&](const game::PlayerInfo&) { ++knockouts; });

    game::Player* bot = BotById(2);
    std::vector<std::pair<game::KnockoutTriggerReceiver*, game::FinishTriggerReceiver*>> colliders;
    for (const char* part : {"Pelvis", "Root"}) {
      platform::GameObject* go = scene().CreateObject(part, &bot->transform());
      auto* k = go->AddComponent<game::KnockoutTriggerReceiver>();
      auto* f = go->AddComponent<game::FinishTriggerReceiver>();
      // Both colliders name the same character, which is what allows one body to report twice.
      k->m_Player = f->m_Player = bot;
      colliders.emplace_back(k, f);
    }
    // The trigger callbacks are called by hand with no step in between, so both reports arrive
    // before any removal or respawn has had a frame to happen.
    for (size_t i = 0; i < c.reports.size(); ++i) {
      if (c.reports[i] == Knockout) colliders[i].first->OnTriggerEnter(*pitVolume);
      if (c.reports[i] == Finish) colliders[i].second->OnTriggerEnter(*lineVolume);
    }
    Step();
    int alive = 0;
    // A replaced character can still be found while it is being destroyed, so those are not
    // counted. One live character is right for finishers too, since they are removed only 2.5 s
    // later.
    for (game::Player* p : scene().FindObjectsOfType<game::Player>())
      if (p->m_CurrentPlayerInfo.m_Id == 2 && !p->gameObject().IsDestroying()) ++alive;
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(knockouts, c.knockouts);
    EXPECT_EQ(gm->m_FinishedPlayers.size(), c.finished);
    scene().Clear();
  }
}

TEST_F(MatchFixture, RewardsAreStoredAtOnce) {
  BuildScene();
  EXPECT_EQ(gm->m_CurrentCoins, 0);
  EXPECT_EQ(coinsLabel->text, "0");
  gm->AddCoins(50, true);
  // An amount of zero writes no key and asks for no animation, unlike the 50 coins above.
  gm->AddTrophys(0, true);
  EXPECT_EQ(platform::Settings::GetInt("coins"), 50);
  EXPECT_FALSE(platform::Settings::HasKey("trophys"));
  EXPECT_TRUE(ui->refreshAndBumpCoinsAfterShow);
  EXPECT_FALSE(ui->refreshAndBumpTrophysAfterShow);
  // A payout shows once the panel is in, not before, counting up a step at a time with a
  // chime each, then lands on the total.
  EXPECT_EQ(coinsLabel->text, "0");
  int steps = 0, landed = 0;
  ui->onCoinStep.AddListener([&] { ++steps; });
  ui->onCoinsCounted.AddListener([&] { ++landed; });
  ui->OnCoinsContainerShow();
  EXPECT_FALSE(ui->refreshAndBumpCoinsAfterShow);
  // Takes the text right after the panel opens as the first sample. The loop then adds a value
  // when the text changes, so the list holds the distinct totals a player would see.
  std::vector<int> shown{std::stoi(coinsLabel->text)};
  StepUntil(
      [&] {
        if (shown.back() != std::stoi(coinsLabel->text)) shown.push_back(std::stoi(coinsLabel->text));
        return landed > 0;
      },
      120);
  EXPECT_EQ(coinsLabel->text, "50");
  EXPECT_EQ(steps, ui->coinCountSteps);
  EXPECT_EQ(landed, 1);
  EXPECT_GE(shown.size(), 4u) << "it counts, not jumps";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  // The listeners refer to local counters, while the UI lives on after the test body.
  ui->onCoinStep.RemoveAllListeners();
  ui->onCoinsCounted.RemoveAllListeners();
  gm->AddCoins(0, true);
  gm->AddTrophys(1, true);
  EXPECT_EQ(platform::Settings::GetInt("coins"), 50);
  EXPECT_EQ(platform::Settings::GetInt("trophys"), 1);
  // A purchase shows the new total at once, without the panel.
  gm->AddCoins(-30, false);
  EXPECT_EQ(platform::Settings::GetInt("coins"), 20);
  EXPECT_EQ(coinsLabel->text, "20");
}

// Stored counters come from a file anyone can edit: they stop at the int limits and a
// negative purse or trophy count is read as none.
TEST_F(MatchFixture, StoredCountersNeitherWrapNorGoBelowZero) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // The values are stored before BuildScene because the director reads its purse and trophies
  // while the scene starts.
  platform::Settings::SetInt("total_games", kMax);
  platform::Settings::SetInt("coins", kMax - 10);
  platform::Settings::SetInt("trophys", -7);
  BuildScene();
  EXPECT_EQ(gm->m_CurrentTrophys, 0);
  gm->BeginGameCountdown();
  EXPECT_EQ(platform::Settings::GetInt("total_games"), kMax);
  EXPECT_EQ(tutorialShows, 0) << "a veteran does not see the tutorial again";
  gm->AddCoins(50, false);
  // The stored purse is 10 below the limit, so adding 50 stops at the limit and does not wrap to a
  // negative number.
  EXPECT_EQ(platform::Settings::GetInt("coins"), kMax);
  gm->AddTrophys(2, false);
  // The -7 was read as 0, so adding 2 gives 2 and not -5.
  EXPECT_EQ(platform::Settings::GetInt("trophys"), 2);

  platform::Settings::SetInt("coins", -40);
  // Start is called again by hand to make the director read the changed purse.
  gm->Start();
  EXPECT_EQ(gm->m_CurrentCoins, 0);
}

// Each countdown adds one to the stored number of games, and the tutorial depends on that number:
// it shows for the first game and not for the second.
TEST_F(MatchFixture, CountdownCountsStagesAndShowsTheTutorialOnlyAtFirst) {
  BuildScene();
  gm->BeginGameCountdown();
  EXPECT_EQ(platform::Settings::GetInt("total_games"), 1);
  EXPECT_EQ(tutorialShows, 1);
  gm->BeginGameCountdown();
  EXPECT_EQ(platform::Settings::GetInt("total_games"), 2);
  EXPECT_EQ(tutorialShows, 1);
}

}  // namespace

namespace {

// Sets up four flags and a language table that points into them. The flags share texture and
// rectangle, so what tells them apart is the sprite object itself. The expected index is that of
// the language's sprite within allSprites.
struct PlayerCountry : tmtest::EngineFixture {
  game::Countries* countries = nullptr;
  void SetUp() override {
    countries = scene().CreateObject("Countries")->AddComponent<game::Countries>();
    for (int i = 0; i < 4; ++i)
      countries->allSprites.push_back(
          std::make_shared<platform::Sprite>(platform::Texture::White(), platform::Rect{0, 0, 1, 1}));
    // Every language shows flag 2, except English which shows flag 3.
    countries->countriesSprites.assign(platform::kSystemLanguageCount, countries->allSprites[2]);
    countries->countriesSprites[static_cast<int>(platform::SystemLanguage::English)] = countries->allSprites[3];
    // Fixes the language so that the result does not depend on the machine running the test.
    // TearDown lifts the override again, or it would carry over into later tests.
    platform::Language::SetOverride(platform::SystemLanguage::English);
  }
  void TearDown() override {
    platform::Language::SetOverride(std::nullopt);
    EngineFixture::TearDown();
  }
};

TEST_F(PlayerCountry, AFreshInstallTakesTheLanguageFlagAndStoresIt) {
  countries->LoadPlayerCountry();
  EXPECT_EQ(countries->currentPlayerCountry, 3);
  // The fallback of -1 is no valid flag index, so a missing key cannot pass for a stored one.
  EXPECT_EQ(platform::Settings::GetInt("PlayerCountry", -1), 3);
}

TEST_F(PlayerCountry, AStoredFlagIsKeptAndAnUnknownOneReplaced) {
  platform::Settings::SetInt("PlayerCountry", 1);
  countries->LoadPlayerCountry();
  EXPECT_EQ(countries->currentPlayerCountry, 1);
  // There are four flags, so 9 is out of range. The language flag, 3, replaces it both in memory
  // and in the settings. The stored 1 before it was kept although the language would have given 3.
  platform::Settings::SetInt("PlayerCountry", 9);
  countries->LoadPlayerCountry();
  EXPECT_EQ(countries->currentPlayerCountry, 3);
  EXPECT_EQ(platform::Settings::GetInt("PlayerCountry", -1), 3);
}

}  // namespace
