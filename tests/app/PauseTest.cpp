#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/HeadlessMatch.h"
#include "characters/Player.h"
#include "feedback/SoundManager.h"
#include "frontend/BackNavigation.h"
#include "frontend/PauseCanvas.h"
#include "frontend/QuitQuestion.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/SearchPlayersCanvas.h"
#include "frontend/SelectSkinCanvas.h"
#include "frontend/SettingsCanvas.h"
#include "frontend/Texts.h"
#include "frontend/UIManager.h"
#include "frontend/UISlider.h"
#include "match/FinishTrigger.h"
#include "match/GameManager.h"
#include "platform/analytics/NullAnalytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/AppPause.h"
#include "platform/render/RenderQuality.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using app::HeadlessMatch;
using State = game::PauseCanvas::State;

class Pause : public ::testing::Test {
 public:
  Pause() {
    platform::Random::InitState(11);
    platform::Settings::Store().OpenInMemory();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) match.engine().Frame(HeadlessMatch::kDt);
  }
  int StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
      Step(1);
      if (done()) return i;
    }
    return -1;
  }
  game::GameManager& gm() { return *game::GameManager::Instance; }
  game::PauseCanvas& pause() { return *match.engine().scene().FindObjectOfType<game::PauseCanvas>(); }
  game::SettingsCanvas& settings() { return *pause().settingsCanvas.Get(); }
  game::BackNavigation& back() { return *match.engine().scene().FindObjectOfType<game::BackNavigation>(); }
  platform::AppPause& app() { return match.engine().Service<platform::AppPause>(); }
  void RaceFor(int frames) {
    ASSERT_GT(StepUntil([&] { return gm().m_IsGameStarted; }, 60 * 10), 0);
    Step(frames);
  }

  HeadlessMatch match{HeadlessMatch::Opening::Race};
};

// Simulated time, the characters and the race music stand still while paused; RESUME
// lets them go on only after the 3-2-1.
TEST_F(Pause, PauseFreezesTheRaceAndResumeWaitsForTheCount) {
  RaceFor(120);
  game::Player* me = gm().player.Get();
  ASSERT_NE(me, nullptr);
  platform::AudioSource* music = game::SoundManager::s_Instance->m_GameMusic.Get();
  auto& mixer = dynamic_cast<platform::NullAudioBackend&>(platform::AudioBackend::Of(match.engine()));
  ASSERT_TRUE(music->IsPlaying());

  pause().Pause();
  const double time = platform::Time::time();
  const platform::Vec3 at = me->transform().position();
  const double played = mixer.PositionOf(music->voice());
  Step(180);
  EXPECT_EQ(platform::Time::time(), time);
  EXPECT_EQ(me->transform().position(), at);
  EXPECT_EQ(mixer.PositionOf(music->voice()), played) << "the music holds where it was";
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(pause().state(), State::Open);

  pause().Resume();
  pause().Resume();  // a double tap counts once
  const int frames = StepUntil([&] { return !gm().m_IsPaused; }, 600);
  const float expected = 3.0f * pause().resumeStepSeconds * 60.0f;
  EXPECT_NEAR(frames, expected, 3.0f) << "time goes on after 3-2-1, not at once";
  EXPECT_EQ(pause().state(), State::Closed);
  Step(30);
  EXPECT_GT(platform::Time::time(), time);
  EXPECT_GT(mixer.PositionOf(music->voice()), played);
}

TEST_F(Pause, ACountdownPausedStandsStillAndTheRaceStartsOnlyAfterIt) {
  ASSERT_FALSE(gm().m_IsGameStarted);
  Step(60);  // a second into the countdown
  pause().Pause();
  Step(60 * 6);
  EXPECT_FALSE(gm().m_IsGameStarted) << "the countdown is held";
  pause().Resume();
  EXPECT_GT(StepUntil([&] { return gm().m_IsGameStarted; }, 60 * 8), 0);
}

// A window put in the background pauses; coming back does not resume by itself, and a
// focus loss while paused stays paused.
TEST_F(Pause, FocusLossPausesAndFocusComingBackStaysPaused) {
  RaceFor(30);
  app().Set(true);
  EXPECT_EQ(pause().state(), State::Open);
  EXPECT_TRUE(gm().m_IsPaused);
  app().Set(false);
  Step(30);
  EXPECT_TRUE(gm().m_IsPaused);
  EXPECT_EQ(platform::Time::timeScale(), 0.0f);
  app().Set(true);
  app().Set(false);
  EXPECT_EQ(pause().state(), State::Open);
  pause().Resume();
  StepUntil([&] { return !gm().m_IsPaused; }, 600);
  EXPECT_EQ(platform::Time::timeScale(), 1.0f);
}

// Escape closes the top overlay first: credits, settings, the question, then resumes.
TEST_F(Pause, BackClosesOverlaysInOrder) {
  RaceFor(30);
  EXPECT_TRUE(back().Back());
  EXPECT_EQ(pause().state(), State::Open) << "in a race back pauses";
  pause().OpenSettings();
  settings().ShowCredits();
  back().Back();
  EXPECT_TRUE(settings().IsOpen());
  back().Back();
  EXPECT_FALSE(settings().IsOpen());
  EXPECT_EQ(pause().state(), State::Open);
  pause().AskLeave();
  back().Back();
  EXPECT_EQ(pause().state(), State::Open) << "the question closes, the match stays";
  back().Back();
  EXPECT_EQ(pause().state(), State::Resuming);
}

// Leaving pays the stage's lose reward once, reports one unfinished game and reloads into the menu.
TEST_F(Pause, LeavePaysTheLoseRewardOnceAndReportsOnce) {
  auto sink = std::make_unique<platform::NullAnalytics>();
  platform::NullAnalytics& reports = *sink;
  match.engine().SetService<platform::Analytics>(std::move(sink));
  RaceFor(30);
  const game::GameStage stage = gm().CurrentGameStage();
  const platform::Ref<game::GameManager> before(&gm());
  pause().Pause();
  pause().AskLeave();
  pause().ConfirmLeave();
  pause().ConfirmLeave();
  ASSERT_EQ(reports.reports().size(), 1u);
  EXPECT_EQ(reports.reports()[0].event, "game_finished");
  EXPECT_FALSE(reports.reports()[0].complete);
  EXPECT_EQ(reports.reports()[0].level, "0");
  EXPECT_EQ(reports.reports()[0].score, stage.m_LoseTrophys);
  EXPECT_EQ(platform::Settings::GetInt("coins"), stage.m_LoseCoins);
  EXPECT_EQ(platform::Settings::GetInt("trophys"), stage.m_LoseTrophys);
  Step(2);
  EXPECT_FALSE(before) << "the scene was loaded anew";
  EXPECT_EQ(match.summary().screens().back(), "menu");
  EXPECT_EQ(platform::Time::timeScale(), 1.0f);
  EXPECT_FALSE(game::GameManager::Instance->m_IsPaused);
}

// A pause in the frame of a knockout holds the respawned runner where it stands; after the
// count it runs on, and the knockout is counted once.
TEST_F(Pause, APauseDuringARespawnLetsTheRespawnComplete) {
  RaceFor(60);
  int respawns = 0, knockouts = 0;
  gm().onCharacterRespawned.AddListener([&](game::Player& p) {
    if (p.isPlayer) ++respawns;
  });
  gm().onPlayerKnockedOut.AddListener([&](const game::PlayerInfo&) { ++knockouts; });
  gm().onCharacterKnockedOut.AddListener([&](game::Player&) { pause().Pause(); });
  gm().PlayerKnockout(gm().player.Get());
  ASSERT_EQ(pause().state(), State::Open);
  Step(120);
  game::Player* fresh = gm().player.Get();
  ASSERT_NE(fresh, nullptr);
  int humans = 0;
  for (game::Player* p : match.engine().scene().FindObjectsOfType<game::Player>())
    humans += p->isPlayer && !p->gameObject().IsDestroying();
  EXPECT_EQ(humans, 1) << "the old body is gone, the new one stands";
  const platform::Vec3 at = fresh->movementController->transform().position();
  EXPECT_EQ(respawns, 1);
  EXPECT_EQ(knockouts, 1);
  pause().Resume();
  ASSERT_GT(StepUntil([&] { return !gm().m_IsPaused; }, 600), 0);
  Step(90);
  EXPECT_EQ(gm().player.Get(), fresh);
  EXPECT_GT(glm::distance(fresh->movementController->transform().position(), at), 1.0f) << "it runs on";
  EXPECT_EQ(respawns, 1);
  EXPECT_EQ(knockouts, 1);
  EXPECT_FALSE(gm().m_IsPlayerFinished);
}

// The frame the human crosses the finish: a pause asked for in it (a focus loss in its events,
// or a tap landing just after) leaves the finish counted once and the stage going on to its end.
void CrossTheFinishPausing(Pause& t, bool pauseFirst) {
  game::GameManager& g = t.gm();
  t.RaceFor(30);
  auto* finish = t.match.engine().scene().FindObjectOfType<game::FinishTrigger>();
  ASSERT_NE(finish, nullptr);
  const int myId = g.player->m_CurrentPlayerInfo.m_Id;
  int crossings = 0;
  g.onCharacterFinished.AddListener([&](game::Player& p) {
    if (!p.isPlayer) return;
    ++crossings;
  });
  g.player->movementController->Teleport(finish->transform().position(), platform::Quat(1, 0, 0, 0));
  if (pauseFirst) {
    // The frame's events come before its physics: the crossing waits for the resume.
    t.app().Set(true);
    t.Step(120);
    t.app().Set(false);
    EXPECT_EQ(crossings, 0) << "nothing runs while paused";
    t.pause().Resume();
    t.StepUntil([&] { return crossings > 0; }, 60 * 5);
  } else {
    // The pause button tapped as the runner crosses: the tap lands the frame after.
    t.StepUntil([&] { return crossings > 0; }, 60 * 5);
    t.pause().Pause();
    t.app().Set(true);
    t.app().Set(false);
  }
  t.Step(60);
  EXPECT_EQ(crossings, 1);
  EXPECT_TRUE(g.m_IsPlayerFinished);
  EXPECT_FALSE(g.m_IsPaused);
  EXPECT_EQ(std::count_if(g.m_FinishedPlayers.begin(), g.m_FinishedPlayers.end(),
                          [&](const game::PlayerInfo& p) { return p.m_Id == myId; }),
            1);
  EXPECT_EQ(t.pause().state(), State::Closed) << "nothing pauses once the human is through";
  g.onCharacterFinished.RemoveAllListeners();
}

TEST_F(Pause, AFocusLossJustBeforeTheFinishLeavesTheFinishCountedOnce) { CrossTheFinishPausing(*this, true); }
TEST_F(Pause, APauseAsTheFinishIsCrossedIsRefusedAndTheFinishCountsOnce) { CrossTheFinishPausing(*this, false); }

// Nothing pauses on the podium or the menu.
TEST_F(Pause, NothingPausesOnceTheHumanHasFinished) {
  RaceFor(10);
  gm().m_IsPlayerFinished = true;
  pause().Pause();
  EXPECT_EQ(pause().state(), State::Closed);
  EXPECT_FALSE(gm().m_IsPaused);
  EXPECT_FALSE(back().Back());
}

// Each setting is stored at once and applied: the volume reaches the mixer.
TEST_F(Pause, EachSettingIsStoredAndApplied) {
  RaceFor(10);
  pause().Pause();
  pause().OpenSettings();
  platform::AudioSource* music = game::SoundManager::s_Instance->m_GameMusic.Get();
  auto& mixer = dynamic_cast<platform::NullAudioBackend&>(platform::AudioBackend::Of(match.engine()));
  settings().musicSlider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(mixer.MixedVolumeOf(music->voice()), music->volume() * 0.25f);
  settings().effectsSlider->SetValue(0.5f);
  settings().musicMuteButton->onClick.Invoke();
  EXPECT_EQ(mixer.MixedVolumeOf(music->voice()), 0.0f);
  settings().SetQuality(0);
  settings().SetReducedMotion(true);
  settings().SetVibration(false);
  EXPECT_FLOAT_EQ(platform::Settings::GetFloat("music_volume"), 0.25f);
  EXPECT_FLOAT_EQ(platform::Settings::GetFloat("effects_volume"), 0.5f);
  EXPECT_EQ(platform::Settings::GetInt("music_muted"), 1);
  EXPECT_EQ(platform::StoredRenderQuality(), platform::RenderQuality::Low);
  EXPECT_EQ(platform::Settings::GetInt("reduced_motion"), 1);
  EXPECT_EQ(platform::Settings::GetInt("vibration"), 0);
  // The language: stored by name, and the labels change at once.
  const std::string resume = game::Texts::Get("pause.resume");
  settings().languageButton->onClick.Invoke();
  EXPECT_EQ(platform::Settings::GetString("language"), "Spanish");
  EXPECT_EQ(settings().languageLabel->text, "ESPA\u00d1OL");
  const auto* caption = pause().resumeButton->gameObject().GetComponentInChildren<platform::Text>();
  EXPECT_EQ(caption->text, "SEGUIR");
  EXPECT_NE(caption->text, resume);
  settings().languageButton->onClick.Invoke();
  EXPECT_EQ(platform::Settings::GetString("language"), "English");
  EXPECT_EQ(caption->text, resume);
  settings().SetReducedMotion(false);
  settings().SetVibration(true);
}

// The autopilot pauses in every race, visits the settings and resumes, and leaves in the
// second race: the match ends as an elimination with the second stage's lose reward.
TEST(PausedMatch, AnAutoplayedMatchWithAPauseAndALeave) {
  platform::Random::InitState(11);
  platform::Settings::Store().OpenInMemory();
  HeadlessMatch full(HeadlessMatch::Opening::Menu);
  full.autopilot().SetPauseOnce(true, 3);
  full.autopilot().SetLeave(true);
  const long long frames = full.RunMatch(1 << 20, 60 * 60 * 20);
  ASSERT_LT(frames, 60 * 60 * 20) << "the match never ended";
  const app::MatchSummary& s = full.summary();
  const nlohmann::json j = nlohmann::json::parse(s.Json(0, frames, 0.0, 0.0));
  EXPECT_EQ(j["result"], "eliminated");
  EXPECT_EQ(s.screens().back(), "menu");
  if (j["left"] == true) {
    EXPECT_EQ(j["paused"], 2);
    ASSERT_EQ(j["stages"].size(), 1u);
    const game::GameStage second = game::GameManager::Instance->m_GameStages[1];
    EXPECT_EQ(platform::Settings::GetInt("coins"), s.CoinsPaid() + second.m_LoseCoins);
  } else {
    EXPECT_EQ(j["stages"].size(), 1u) << "eliminated in the first race: nothing to leave";
    EXPECT_EQ(j["paused"], 1);
  }
  EXPECT_NE(std::find(s.screens().begin(), s.screens().end(), "settings"), s.screens().end());
}

}  // namespace

namespace {

// No screen is a dead end: Escape leaves the skin screen, asks before quitting from the
// menu, and gives up a lobby search for a fresh menu.
TEST(BackEverywhere, MenuSkinScreenAndLobby) {
  platform::Random::InitState(11);
  platform::Settings::Store().OpenInMemory();
  HeadlessMatch match(HeadlessMatch::Opening::Menu);
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) match.engine().Frame(HeadlessMatch::kDt);
  };
  platform::Scene& scene = match.engine().scene();
  auto* back = scene.FindObjectOfType<game::BackNavigation>();
  auto* quit = scene.FindObjectOfType<game::QuitQuestion>();
  ASSERT_TRUE(back && quit);
  back->Back();
  EXPECT_TRUE(quit->IsOpen()) << "the menu asks before quitting";
  back->Back();
  EXPECT_FALSE(quit->IsOpen());

  game::UIManager* ui = game::UIManager::Instance;
  ui->selectSkinCanvas->Show();
  step(60);
  back->Back();
  step(60);
  EXPECT_TRUE(ui->selectSkinCanvas->rects[0]->hide) << "back leaves the skin screen";
  EXPECT_FALSE(quit->IsOpen());

  ui->OnMainMenuPlayButtonClicked();
  const platform::Ref<game::UIManager> before(ui);
  for (int i = 0; i < 60 * 5 && ui->searchPlayersCanvas->rects[0]->hide; ++i) step(1);
  ASSERT_FALSE(ui->searchPlayersCanvas->rects[0]->hide) << "the lobby never showed";
  step(30);
  EXPECT_TRUE(back->Back());
  step(2);
  EXPECT_FALSE(before) << "the scene was loaded anew";
  EXPECT_EQ(match.summary().screens().back(), "menu");
  step(60 * 20);
  EXPECT_FALSE(game::GameManager::Instance->m_IsStageRunning) << "no race started behind the menu";
}

}  // namespace
