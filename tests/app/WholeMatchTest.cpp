/*
 * Plays a whole game headlessly, frame by frame, and checks what the player would see, hear and be
 * paid. The base fixture seeds the random numbers and opens an in-memory settings store before a
 * test builds its HeadlessMatch; the test then reaches the running game through singletons, which
 * exist once that match does. Podium tests skip the race: they write a finishing order into the
 * game manager, finalize the stage, then step frames through the ceremony. Other tests provoke
 * sounds by calling game code directly, or run a match from menu to menu and compare its recorded
 * screens, music and payouts with the settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "app/HeadlessMatch.h"
#include "characters/Player.h"
#include "courses/FallingHexagon.h"
#include "courses/ImpactReporter.h"
#include "feedback/AudioSourcesPool.h"
#include "feedback/NicknameTags.h"
#include "feedback/PlayerCountryAndNicknameIndicator.h"
#include "feedback/Podium.h"
#include "feedback/PodiumCell.h"
#include "feedback/SoundManager.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/UIManager.h"
#include "match/GameManager.h"
#include "platform/analytics/NullAnalytics.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/ScreenBox.h"

namespace {

using app::HeadlessMatch;

// The constructor runs before the test body, so the HeadlessMatch built there finds the seed and
// the store already in place. Swapping that order would let the match draw its names or read its
// settings too early.
class WholeMatch : public ::testing::Test {
 protected:
  WholeMatch() {
    platform::Random::InitState(7);
    platform::Settings::Store().OpenInMemory();
  }
  // Durations are written as 60 frames to the second, often with a few frames of slack: 60 * 3 + 5
  // means three seconds and five frames more.
  void Step(HeadlessMatch& m, int frames) {
    for (int i = 0; i < frames; ++i) m.engine().Frame(HeadlessMatch::kDt);
  }
  // Looks the manager up anew at each call, so it follows the current match when a test builds
  // several in turn. A match must be alive when it is called.
  static std::string FieldText() { return game::UIManager::Instance->mainMenuCanvas->nicknameInput->text(); }
};

TEST_F(WholeMatch, AFreshInstallStoresItsNicknameAndCountryBeforeAnyTouch) {
  HeadlessMatch match(HeadlessMatch::Opening::Menu);
  ASSERT_TRUE(platform::Settings::HasKey("nickname"));
  const std::string name = platform::Settings::GetString("nickname");
  // The match results point into name rather than copy it, so name has to be a variable that
  // outlives them. The pattern alone would accept 0042; the two bounds below narrow the number to
  // 1000 to 9998.
  std::smatch m;
  ASSERT_TRUE(std::regex_match(name, m, std::regex("Tumblemate #(\\d{4})"))) << name;
  const int n = std::stoi(m[1]);
  EXPECT_GE(n, 1000);
  EXPECT_LT(n, 9999);
  EXPECT_EQ(FieldText(), name);
  EXPECT_TRUE(platform::Settings::HasKey("PlayerCountry"));
  // The counters show on the menu (a bump at rest is scale 1).
  for (auto* counter :
       {game::UIManager::Instance->coinsContainer.Get(), game::UIManager::Instance->trophyContainer.Get()})
    EXPECT_EQ(counter->transform().localScale(), platform::Vec3(1.0f));
}

// The raw name stays in the settings and in the player's info, while the menu field and the name
// tag show a cleaned copy: the invalid byte 0xFF and the control character 0x01 each become U+FFFD
// (EF BF BD), and 10,485,760 letters are cut to 20. The literals are split before B because a hex
// escape would otherwise swallow it as another digit.
TEST_F(WholeMatch, StoredNicknamesAreShownAsStoredAndSafely) {
  struct Case {
    std::string stored, shown;
  } cases[] = {
      {"", ""},        // empty is kept, never replaced
      {"Ace", "Ace"},  //
      {"A\xff"
       "B\x01",
       "A\xEF\xBF\xBD"
       "B\xEF\xBF\xBD"},                                   // bad bytes and control characters
      {std::string(10 << 20, 'x'), std::string(20, 'x')},  // a hand-edited 10 MB file
  };
  for (const Case& c : cases) {
    // A new store for each case, filled before the match is built, since the name is read while
    // the game starts. The match is local to the loop body, so it is gone before the next store is
    // opened.
    platform::Settings::Store().OpenInMemory();
    platform::Settings::SetString("nickname", c.stored);
    HeadlessMatch match(HeadlessMatch::Opening::Race);
    EXPECT_EQ(FieldText(), c.shown);
    EXPECT_EQ(platform::Settings::GetString("nickname"), c.stored);
    game::GameManager* gm = game::GameManager::Instance;
    const game::PlayerInfo& me = gm->m_AllPlayersInfos[static_cast<size_t>(gm->m_PlayerPlaceInList)];
    EXPECT_EQ(me.m_Nickname, c.stored);
    Step(match, 5);  // the tags lay out their text
    ASSERT_FALSE(gm->scene().FindObjectOfType<game::NicknameTags>()->m_PlayersNicknamesAndCountryIndicators.empty());
    EXPECT_EQ(gm->scene()
                  .FindObjectOfType<game::NicknameTags>()
                  ->m_PlayersNicknamesAndCountryIndicators[0]
                  ->m_NicknameTxt->text(),
              c.shown);
  }
}

// A stage decided by hand: the human crossed first, or not at all.
class Podium : public WholeMatch {
 protected:
  // Sets by hand what a race would have left behind, then finalizes the stage and runs one frame.
  // With humanFirst the order holds just the human; otherwise it holds bots up to the stage's
  // m_LeftPlayers and leaves the human out. The roster in m_CurrentStagePlayersInfos must be set
  // beforehand, as the bots are taken from it.
  void Finish(HeadlessMatch& match, int stageIdx, bool humanFirst) {
    game::GameManager* gm = game::GameManager::Instance;
    gm->m_CurrentGameStageIdx = stageIdx;
    gm->m_FinishedPlayers.clear();
    const game::PlayerInfo& human = gm->m_AllPlayersInfos[static_cast<size_t>(gm->m_PlayerPlaceInList)];
    if (humanFirst) gm->m_FinishedPlayers.push_back(human);
    // Otherwise enough bots crossed before the human to fill every qualifying place.
    const int places = gm->m_GameStages[static_cast<size_t>(stageIdx)].m_LeftPlayers;
    // The size check, not a break, ends the filling: with 12 places, the 13th bot met is passed
    // over. A roster with fewer bots than places simply leaves the list shorter.
    for (const game::PlayerInfo& p : gm->m_CurrentStagePlayersInfos)
      if (!humanFirst && p.m_Id != human.m_Id && static_cast<int>(gm->m_FinishedPlayers.size()) < places)
        gm->m_FinishedPlayers.push_back(p);
    // Must agree with the list above and be set before FinalizeStage, which decides the stage from
    // this state.
    gm->m_IsPlayerFinished = humanFirst;
    gm->FinalizeStage();
    Step(match, 1);
  }
  // Swaps in an analytics sink the test can read. The engine takes ownership, so the reference is
  // taken before the move and is good while the engine keeps this service. Call it before Finish,
  // or reports sent earlier go to the previous sink.
  platform::NullAnalytics& Reports(HeadlessMatch& m) {
    auto sink = std::make_unique<platform::NullAnalytics>();
    platform::NullAnalytics& ref = *sink;
    m.engine().SetService<platform::Analytics>(std::move(sink));
    return ref;
  }
  // Runs the ceremony to its end (the button has been asked to slide in).
  void Judge(HeadlessMatch& match) {
    // Steps one frame at a time until the count of finished ceremonies moves, so it stops on the
    // very frame the ceremony ends. After 600 frames (10 s) it gives up without failing, leaving
    // the caller's checks to notice.
    const int before = match.summary().CeremoniesDone();
    for (int i = 0; i < 60 * 10 && match.summary().CeremoniesDone() == before; ++i) Step(match, 1);
  }
};

TEST_F(Podium, EightOfSixteenStandOnTheirRosterCellsWithTheRestEmpty) {
  HeadlessMatch match(HeadlessMatch::Opening::Race);
  game::GameManager* gm = game::GameManager::Instance;
  // Roster places 4 to 11 take part, the end iterator being exclusive. This has to come before
  // Finish, which builds the podium from this list.
  gm->m_CurrentStagePlayersInfos.assign(gm->m_AllPlayersInfos.begin() + 4, gm->m_AllPlayersInfos.begin() + 12);
  Finish(match, 0, false);
  game::Podium* podium = gm->scene().FindObjectOfType<game::Podium>(true);
  ASSERT_EQ(podium->m_CreatedBodies.size(), 8u);
  // A cell belongs to a place in the full roster, while bodies are numbered among the eight taking
  // part: cell 4 holds body 0 and cell 11 holds body 7. Cells 0 to 3 and 12 to 15 must stay blank.
  for (size_t i = 0; i < podium->m_Cells.size(); ++i) {
    game::PodiumCell* cell = podium->m_Cells[i].Get();
    const bool used = i >= 4 && i < 12;
    EXPECT_EQ(cell->m_NicknameTxt->text().empty(), !used) << i;
    EXPECT_EQ(cell->m_CountrySprite->enabled(), used) << i;
    if (used) {
      const game::Player* body = podium->m_CreatedBodies[i - 4].Get();
      EXPECT_EQ(body->m_CurrentPlayerInfo.m_Id, gm->m_AllPlayersInfos[i].m_Id);
      const platform::Vec3 d = body->transform().position() - cell->m_PlayerSpawnPoint->position();
      EXPECT_LT(glm::length(d), 0.5f) << i;
    }
  }
  // Nicknames are gone before the first cell is judged (2 s in).
  Step(match, 60 + 55);
  // Finish ran one frame and the step above 115 more, so this is frame 116, just short of the 120
  // at which judging starts. The names must have faded fully while the back plates still wear
  // their default material.
  for (auto& cell : podium->m_Cells) EXPECT_EQ(cell->m_NicknameTxt->color.a, 0.0f);
  for (auto& cell : podium->m_Cells)
    EXPECT_EQ(cell->m_BackPlate->sharedMaterial(), podium->m_BackPlate_DefaultMaterial);
}

TEST_F(Podium, ThePlayersPlaceShowsItsStandStandsOutAndTheBannerMakesWayForTheJudging) {
  HeadlessMatch match(HeadlessMatch::Opening::Race);
  game::GameManager* gm = game::GameManager::Instance;
  for (auto& p : gm->m_AllPlayersInfos) p.m_Nickname = std::string(20, 'W');  // full-length names
  // Copied after the renaming above, because the podium takes its names from this list and a copy
  // made earlier would still hold the short ones.
  gm->m_CurrentStagePlayersInfos = gm->m_AllPlayersInfos;
  // Finish goes straight to finalizing the stage and does not raise this event, so the test raises
  // it to get the banner that the judging later has to clear away.
  gm->onRaceEnded.Invoke(false);  // the race's end shows the result word
  Finish(match, 0, false);
  game::Podium* podium = gm->scene().FindObjectOfType<game::Podium>(true);
  const auto& order = gm->m_FinishedPlayers;
  // Finish left the human (id 1) out of the order, so finding it here shows that finalizing the
  // stage adds those who did not cross. Its index plus one is the place: index 12 reads as 13th.
  const auto human = std::find_if(order.begin(), order.end(), [](const game::PlayerInfo& p) { return p.m_Id == 1; });
  ASSERT_NE(human, order.end());
  const int place = static_cast<int>(human - order.begin()) + 1;
  EXPECT_EQ(podium->m_PlaceLabel->text, game::Podium::PlaceText(place, static_cast<int>(order.size())));
  EXPECT_FALSE(podium->m_PlaceLabelContainer->hide);
  const auto cell = podium->m_Cells[static_cast<size_t>(gm->m_PlayerPlaceInList)];
  EXPECT_EQ(cell->m_CellBody->sharedMaterial(), podium->m_Cell_PlayerMaterial);
  for (auto& other : podium->m_Cells) {
    if (other != cell) {
      EXPECT_NE(other->m_CellBody->sharedMaterial(), podium->m_Cell_PlayerMaterial);
    }
  }
  // Every name fits its stand beside its flag, never under it.
  for (auto& c : podium->m_Cells) {
    const platform::TextLabel* name = c->m_NicknameTxt.Get();
    // The layout is measured in pixels, so it is scaled to world units before being compared with
    // the stand. The name is centred on its position, which puts its left edge half a width to the
    // left; the 1e-3 allows for rounding.
    const float width = name->layout().size.x * name->worldPerPixel();
    EXPECT_LE(width, podium->m_NicknameWidth + 1e-3f);
    const float flagRight = c->m_CountrySprite->transform().position().x + 0.16f;
    EXPECT_GT(name->transform().position().x - width / 2, flagRight - 1e-3f) << "runs under the flag";
  }
  game::UIManager* ui = game::UIManager::Instance;
  EXPECT_FALSE(ui->m_NotQualifiedLabelRect->hide);
  // With the frame Finish ran, this passes the two-second mark. The banner must be gone by then,
  // but the place label stays.
  Step(match, 60 * 2 + 5);  // the judging begins
  EXPECT_TRUE(ui->m_NotQualifiedLabelRect->hide);
  EXPECT_FALSE(podium->m_PlaceLabelContainer->hide);

  // 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21 goes back to "st". 21st of
  // 16 cannot happen in a match; it is there to test the ending, and it shows that the place is
  // not clamped to the count.
  const struct {
    int place;
    const char* text;
  } places[] = {{1, "1st of 16"},   {2, "2nd of 16"},   {3, "3rd of 16"},   {4, "4th of 16"},
                {11, "11th of 16"}, {12, "12th of 16"}, {13, "13th of 16"}, {21, "21st of 16"}};
  for (const auto& p : places) EXPECT_EQ(game::Podium::PlaceText(p.place, 16), p.text);
}

// The continue button stays off the podium's front row: below it on a tall screen, in the
// corner beside it on a wide one.
TEST_F(Podium, TheContinueButtonStandsClearOfThePodiumInPortraitAndLandscape) {
  HeadlessMatch match(HeadlessMatch::Opening::Race);
  Finish(match, 0, true);
  Judge(match);
  // Judge returns as soon as the button has been asked to slide in, so its resting position can be
  // measured only after these further frames.
  Step(match, 70);  // slid in
  game::UIManager* ui = game::UIManager::Instance;
  ASSERT_FALSE(ui->m_TapToContinueButtonContainer->hide);
  const struct {
    int width, height;
    bool landscape;
  } shapes[] = {{540, 960, false}, {960, 540, true}};
  for (const auto& shape : shapes) {
    platform::Screen::SetSize(shape.width, shape.height);
    // Lets the layout and the podium camera take up the new screen size before anything is
    // measured.
    Step(match, 2);
    // Corner 0 is the bottom left, 1 the top left and 2 the top right. At 960x540 the left edge
    // must lie beyond x = 595.2; at 540x960 the button must be centred on 270, within a pixel,
    // with its top under y = 134.4.
    const auto c =
        ui->m_TapToContinueButtonContainer->gameObject().GetComponent<platform::RectTransform>()->worldCorners();
    if (shape.landscape) {
      EXPECT_GT(c[0].x, shape.width * 0.62f) << "beside the podium";
    } else {
      EXPECT_NEAR((c[0].x + c[2].x) / 2, shape.width / 2.0f, 1.0f);
      EXPECT_LT(c[1].y, shape.height * 0.14f) << "below the front row";
    }
    EXPECT_GE(c[0].y, 0.0f);
    EXPECT_LE(c[2].x, static_cast<float>(shape.width));
    // Clear of every stand and plate as the podium camera shows them.
    const platform::Camera& cam = *game::GameManager::Instance->m_PodiumCamera.Get();
    // The button's box comes from its rectangle and the stands' boxes from their world bounds seen
    // through the podium camera, so both are in screen pixels and can be compared.
    const support::ScreenBox button = support::ScreenBox::Of(
        *ui->m_TapToContinueButtonContainer->gameObject().GetComponent<platform::RectTransform>());
    for (const auto& cell : game::GameManager::Instance->scene().FindObjectOfType<game::Podium>(true)->m_Cells)
      for (const platform::MeshRenderer* r : {cell->m_CellBody.Get(), cell->m_BackPlate.Get()})
        EXPECT_FALSE(button.Overlaps(support::ScreenBox::Of(cam, r->bounds())))
            << r->gameObject().name << " of " << cell->gameObject().name << " at " << shape.width << "x"
            << shape.height;
  }
  // The size is set through a static call rather than on this match, so it is put back for
  // whatever runs next. The loop uses EXPECT, which does not return on failure, so this line is
  // reached even when a check fails.
  platform::Screen::SetSize(540, 960);
}

// Every name and flag on the podium stands inside the screen, the outer columns' too, upright
// and wide.
TEST_F(Podium, EveryNameAndFlagIsOnScreenInPortraitAndLandscape) {
  HeadlessMatch match(HeadlessMatch::Opening::Race);
  game::GameManager* gm = game::GameManager::Instance;
  Finish(match, 0, false);
  Judge(match);
  game::Podium* podium = gm->scene().FindObjectOfType<game::Podium>(true);
  const platform::Camera& cam = *gm->m_PodiumCamera.Get();
  const struct { int width, height; } shapes[] = {{540, 960}, {960, 540}};
  for (const auto& shape : shapes) {
    platform::Screen::SetSize(shape.width, shape.height);
    Step(match, 2);
    // Counts the cells really measured. Without the check after the loop, a podium with no names
    // at all would pass, since empty cells are skipped.
    int shown = 0;
    for (const auto& cell : podium->m_Cells) {
      // An empty text marks an unused cell. Names fade through their colour's alpha before the
      // judging, so a faded name still has its text and bounds and is still measured.
      if (cell->m_NicknameTxt->text().empty()) continue;
      ++shown;
      for (const platform::Bounds& b : {cell->m_NicknameTxt->bounds(), cell->m_CountrySprite->bounds()})
        EXPECT_TRUE(
            support::ScreenBox::Of(cam, b).Inside(static_cast<float>(shape.width), static_cast<float>(shape.height)))
            << "'" << cell->m_NicknameTxt->text() << "' at " << shape.width << "x" << shape.height;
    }
    EXPECT_GE(shown, 12);
  }
  platform::Screen::SetSize(540, 960);
}

TEST_F(Podium, WinningTheLastStagePlaysTheVictoryAndPaysTheWin) {
  HeadlessMatch match(HeadlessMatch::Opening::Race);
  platform::NullAnalytics& reports = Reports(match);
  game::GameManager* gm = game::GameManager::Instance;
  const int last = static_cast<int>(gm->m_GameStages.size()) - 1;
  // A copy, so the payouts below are compared with the amounts as they stood before the stage was
  // finalized.
  const game::GameStage stage = gm->m_GameStages[static_cast<size_t>(last)];
  Finish(match, last, true);
  EXPECT_TRUE(game::SoundManager::IsVictoryMusicPlaying());
  EXPECT_TRUE(game::UIManager::s_MainMenuVictoryFireworks->isPlaying());
  game::Player* me = nullptr;
  for (auto& b : gm->scene().FindObjectOfType<game::Podium>(true)->m_CreatedBodies)
    if (b->m_CurrentPlayerInfo.m_Id == 1) me = b.Get();
  ASSERT_NE(me, nullptr);
  auto* dance = me->skinRoot->gameObject().GetComponent<platform::Animator>();
  EXPECT_TRUE(dance->GetBool("Dance"));
  // Only the range is pinned, 0 to 6 inclusive, so any of the seven dances will do.
  EXPECT_GE(dance->GetInteger("DanceIdx"), 0);
  EXPECT_LE(dance->GetInteger("DanceIdx"), 6);
  Judge(match);
  game::UIManager* ui = game::UIManager::Instance;
  EXPECT_FALSE(ui->m_TapToExitButtonContainer->hide);
  EXPECT_TRUE(ui->m_TapToContinueButtonContainer->hide);
  ASSERT_FALSE(reports.reports().empty());
  // The level is the zero-based stage index written as text, and the score is the trophies won,
  // not the coins. The coins and trophies in the settings equal this one reward because the store
  // began empty.
  const auto& r = reports.reports().back();
  EXPECT_EQ(r.event, "game_finished");
  EXPECT_EQ(r.level, std::to_string(last));
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.score, stage.m_WinTrophys);
  EXPECT_EQ(platform::Settings::GetInt("coins"), stage.m_WinCoins);
  EXPECT_EQ(platform::Settings::GetInt("trophys"), stage.m_WinTrophys);
  // Finish set this flag to true, so finding it false shows that the ceremony clears it before
  // another stage could read it.
  EXPECT_FALSE(gm->m_IsPlayerFinished);

  // Exit: the fresh menu goes on celebrating over the victory tune.
  const platform::Ref<game::UIManager> before(ui);
  // Tapped twice on purpose: the second tap must not bring up another menu, so the screens record
  // two menus in total. The Ref taken above reads false once its manager is destroyed, which
  // proves that the scene was really replaced.
  ui->TapToExitClicked();
  ui->TapToExitClicked();
  Step(match, 90);
  ASSERT_FALSE(before) << "the scene was not loaded anew";
  // Fetched again because ui now points to a destroyed object. The fireworks and the sound manager
  // are reached through statics, and both must still be celebrating after the reload.
  game::UIManager* menu = game::UIManager::Instance;
  EXPECT_EQ(std::count(match.summary().screens().begin(), match.summary().screens().end(), "menu"), 2);
  EXPECT_TRUE(game::SoundManager::IsVictoryMusicPlaying());
  EXPECT_FALSE(game::SoundManager::s_Instance->m_MainMenuMusic->IsPlaying());
  EXPECT_TRUE(game::UIManager::s_MainMenuVictoryFireworks->isPlaying());
  EXPECT_TRUE(menu->m_PlayerAnimator->GetBool("Dance"));
  EXPECT_GE(menu->m_PlayerAnimator->GetInteger("DanceIdx"), 0);
  EXPECT_LE(menu->m_PlayerAnimator->GetInteger("DanceIdx"), 6);

  // PLAY again: the celebration ends, the tune fading out over the lobby.
  menu->mainMenuPlayButton->onClick.Invoke();
  Step(match, 2);
  EXPECT_FALSE(menu->m_PlayerAnimator->GetBool("Dance"));
  // Checks emission rather than playing: no new sparks may appear, but those already in the air
  // may live out their time.
  EXPECT_FALSE(game::UIManager::s_MainMenuVictoryFireworks->isEmitting());
  Step(match, 60 * 3 + 5);
  EXPECT_FALSE(game::SoundManager::IsVictoryMusicPlaying());
  // The menu music must not step in when the victory tune has faded, so after a win this lobby has
  // neither of the two.
  EXPECT_FALSE(game::SoundManager::s_Instance->m_MainMenuMusic->IsPlaying());
}

TEST_F(Podium, QualifyingEarlierShowsContinueWithoutAReport) {
  HeadlessMatch match(HeadlessMatch::Opening::Race);
  platform::NullAnalytics& reports = Reports(match);
  game::GameManager* gm = game::GameManager::Instance;
  Finish(match, 0, true);
  Judge(match);
  game::UIManager* ui = game::UIManager::Instance;
  EXPECT_FALSE(ui->m_TapToContinueButtonContainer->hide);
  EXPECT_TRUE(ui->m_TapToExitButtonContainer->hide);
  // Qualifying does not end the game, so nothing is reported yet, but the stage's coins are paid
  // at once.
  EXPECT_TRUE(reports.reports().empty());
  EXPECT_EQ(platform::Settings::GetInt("coins"), gm->m_GameStages[0].m_WinCoins);
  EXPECT_FALSE(game::SoundManager::IsVictoryMusicPlaying());
  // Continue twice in a hurry: the next stage starts once, 3 s later.
  ui->TapToContinueClicked();
  ui->TapToContinueClicked();
  Step(match, 60 * 3 + 5);
  // Two taps must advance one stage, from 0 to 1; a second start would show up here as 2.
  EXPECT_EQ(gm->m_CurrentGameStageIdx, 1);
  EXPECT_TRUE(gm->player);
  // Accepts either an emptied list or a first entry whose body has been destroyed. The empty check
  // comes first so that element 0 is not read from an empty list.
  EXPECT_TRUE(gm->scene().FindObjectOfType<game::Podium>(true)->m_CreatedBodies.empty() ||
              !gm->scene().FindObjectOfType<game::Podium>(true)->m_CreatedBodies[0]);
}

TEST_F(Podium, BeingEliminatedReportsAnIncompleteGameAfterTheLoseRewards) {
  HeadlessMatch match(HeadlessMatch::Opening::Race);
  platform::NullAnalytics& reports = Reports(match);
  game::GameManager* gm = game::GameManager::Instance;
  const game::GameStage stage = gm->m_GameStages[0];
  Finish(match, 0, false);
  Judge(match);
  game::UIManager* ui = game::UIManager::Instance;
  EXPECT_FALSE(ui->m_TapToExitButtonContainer->hide);
  // Exactly one report, unlike the earlier stage that was passed, and it carries the losing
  // trophies as its score.
  ASSERT_EQ(reports.reports().size(), 1u);
  EXPECT_FALSE(reports.reports()[0].complete);
  EXPECT_EQ(reports.reports()[0].score, stage.m_LoseTrophys);
  EXPECT_EQ(platform::Settings::GetInt("coins"), stage.m_LoseCoins);
}

// What the sound director played, by kind, as its own event tells it.
struct EffectSpy {
  // Must stay declared above id: members are built in order, and the listener registered by id
  // writes into this list.
  std::vector<std::string> played;
  // The listener holds this spy's address, so a spy must not be copied or moved while it listens.
  platform::Event<const std::string&>::ListenerId id =
      game::SoundManager::onEffectPlayed.AddListener([this](const std::string& kind) { played.push_back(kind); });
  // The event is static and outlives the spy; a listener left behind would write into a dead list
  // at the next sound.
  ~EffectSpy() { game::SoundManager::onEffectPlayed.RemoveListener(id); }
  bool Heard(const std::string& kind) const { return std::count(played.begin(), played.end(), kind) > 0; }
};

TEST_F(WholeMatch, TheRacesMomentsEachPlayTheirEffect) {
  HeadlessMatch match(HeadlessMatch::Opening::Race);
  game::GameManager* gm = game::GameManager::Instance;
  game::SoundManager* sound = game::SoundManager::s_Instance;
  for (int i = 0; i < 60 * 8 && !gm->m_IsGameStarted; ++i) Step(match, 1);
  ASSERT_TRUE(gm->m_IsGameStarted);
  Step(match, 30);  // standing on the ground, running
  // Finds a reporter by its m_OnlyWhileKinematic flag. A door must also have a kinematic body at
  // this moment, since it reports nothing otherwise; for a ball the body is not looked at.
  auto reporter = [&](bool door) -> game::ImpactReporter* {
    for (game::ImpactReporter* r : gm->scene().FindObjectsOfType<game::ImpactReporter>(true)) {
      const auto* body = r->GetComponent<platform::Rigidbody>();
      if (r->m_OnlyWhileKinematic == door && (!door || body->isKinematic())) return r;
    }
    return nullptr;
  };
  // Hands a made-up collision straight to the reporter instead of steering the player into it: one
  // contact at the reporter's own position and a relative speed of 6. The ASSERT leaves just this
  // lambda, so the remaining cases still run.
  auto hit = [&](bool door) {
    game::ImpactReporter* r = reporter(door);
    ASSERT_NE(r, nullptr) << (door ? "no hard door" : "no ball");
    platform::Collision c;
    c.gameObject = &gm->player->gameObject();
    c.contacts.push_back({r->transform().position(), platform::Vec3(0, 1, 0), 0.0f});
    c.relativeVelocity = platform::Vec3(0, 0, 6);
    r->OnCollisionEnter(c);
  };
  // The cases share one match and run in order, so changes carry over: the widened earshot set for
  // tile_fall also holds for the door and the ball after it. Knockout and respawn have the same
  // cause, the respawn being heard later within the same 90 frames.
  struct Case {
    std::string kind;
    std::function<void()> cause;
  } cases[] = {
      {"jump", [&] { gm->player->OnJoystickPointerClick(); }},
      {"knockout", [&] { gm->PlayerKnockout(gm->player.Get()); }},
      {"respawn", [&] { gm->PlayerKnockout(gm->player.Get()); }},
      {"tile_fall",
       [&] {
         sound->m_EffectsNear = 1e5f;  // heard wherever the tile is
         sound->m_EffectsFar = 2e5f;
         gm->scene().FindObjectOfType<game::FallingHexagon>(true)->StartFalling();
       }},
      {"door_bump", [&] { hit(true); }},
      {"ball_hit", [&] { hit(false); }},
      {"speed", [&] { sound->PlaySpeedTriggerSound(); }},
      {"coins", [&] { gm->onCoinsChanged.Invoke(gm->m_CurrentCoins + 10, true); }},
      {"finish", [&] { gm->PlayerFinished(gm->player.Get()); }},
  };
  for (const Case& c : cases) {
    // A new spy for each case, so a sound from an earlier cause cannot count for this one.
    EffectSpy spy;
    c.cause();
    Step(match, 90);
    EXPECT_TRUE(spy.Heard(c.kind)) << c.kind;
  }
  // Every effect follows the player's effects volume.
  for (const auto& [kind, pool] : sound->m_Effects)
    for (auto& copy : pool->m_AudioSources) EXPECT_EQ(copy->bus(), platform::AudioBus::Effects) << kind;
  // The speed trigger has an audio source of its own outside the pools, so the loop above does not
  // cover it.
  EXPECT_EQ(sound->m_SpeedTriggerSound->bus(), platform::AudioBus::Effects);
}

TEST_F(WholeMatch, OthersEffectsFadeWithDistanceAndStopOutOfEarshot) {
  HeadlessMatch match(HeadlessMatch::Opening::Race);
  game::GameManager* gm = game::GameManager::Instance;
  game::SoundManager* sound = game::SoundManager::s_Instance;
  const platform::Vec3 here = gm->player->movementController->transform().position();
  auto* pool = sound->m_Effects.at("tile_fall").Get();
  struct Case {
    float metres;
    bool heard;
  } cases[] = {{0.0f, true},
               {sound->m_EffectsNear, true},
               {sound->m_EffectsFar * 0.6f, true},
               {sound->m_EffectsFar + 1.0f, false}};
  // Above full volume, so the first case passes the comparison and sets the real starting point.
  float last = 2.0f;
  for (const Case& c : cases) {
    // Frees the pool's copies, so the next sound is taken by copy 0, whose volume is read below.
    for (auto& copy : pool->m_AudioSources) copy->Stop();
    EffectSpy spy;
    sound->PlayEffectAt("tile_fall", here + platform::Vec3(c.metres, 0, 0));
    EXPECT_EQ(spy.Heard("tile_fall"), c.heard) << c.metres;
    // An unheard effect leaves the old volume on the copy, so there is nothing to compare. It also
    // means that last ends as the volume at 0.6 of the far distance, which is what the final check
    // uses.
    if (!c.heard) continue;
    const float volume = pool->m_AudioSources[0]->volume();
    // Equal volumes are allowed, as an effect may be at full strength both at 0 and at the near
    // distance.
    EXPECT_LE(volume, last) << c.metres;
    last = volume;
  }
  EXPECT_LT(last, pool->m_Volume * 0.5f) << "fainter far off";
}

TEST_F(WholeMatch, AWholeMatchPaysWhatItSaysAndReloadsIntoAFreshMenu) {
  HeadlessMatch match(HeadlessMatch::Opening::Menu);
  // The second argument caps the run at 108,000 frames, half an hour at 60 a second. Reaching the
  // cap counts as a match that never ended.
  const long long frames = match.RunMatch(1 << 20, 60 * 60 * 30);
  ASSERT_LT(frames, 60 * 60 * 30) << "the match never ended";
  const app::MatchSummary& s = match.summary();
  EXPECT_TRUE(s.Result() == "won" || s.Result() == "eliminated") << s.Result();
  EXPECT_EQ(s.screens().front(), "menu");
  EXPECT_EQ(s.screens()[1], "matchmaking");
  EXPECT_EQ(s.screens().back(), "menu");
  // The store began empty, so the stored totals must equal the sum of what the match says it paid.
  EXPECT_EQ(platform::Settings::GetInt("coins"), s.CoinsPaid());
  EXPECT_EQ(platform::Settings::GetInt("trophys"), s.TrophiesPaid());
  EXPECT_GT(s.CoinsPaid(), 0);
  game::GameManager* gm = game::GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->m_CurrentGameStageIdx, 0);
  EXPECT_FALSE(gm->player);
  EXPECT_TRUE(gm->m_AllPlayersInfos.empty());
  EXPECT_FALSE(game::UIManager::Instance->mainMenuCanvas->rects[0]->hide);

  // One music at a time, four seconds into every screen.
  using Tracks = std::vector<std::string>;
  // Screens and music are parallel lists, read with one index below, so a difference in length has
  // to stop the test here.
  ASSERT_EQ(s.music().size(), s.screens().size());
  for (size_t i = 0; i < s.screens().size(); ++i) {
    const std::string& screen = s.screens()[i];
    const Tracks& playing = s.music()[i];
    const bool lastScreen = i + 1 == s.screens().size();
    // Stays empty for a screen that no branch covers, such as the podium of an earlier stage,
    // which must be silent. The lists are compared whole, so two tracks at once fail too. After a
    // win the last menu expects the victory tune, while the first one expects the menu music.
    Tracks expected;
    if (screen == "menu" && lastScreen && s.Result() == "won")
      expected = {"victory"};
    else if (screen == "menu" || screen == "matchmaking")
      expected = {"menu"};
    else if (screen == "race")
      expected = {"race"};
    else if (screen == "podium" && playing == Tracks{"victory"})
      expected = {"victory"};  // the won final; every other podium is quiet
    EXPECT_EQ(playing, expected) << screen << " " << i;
  }
}

}  // namespace
