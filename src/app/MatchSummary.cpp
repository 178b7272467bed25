/*
 * Records what happens in a match and renders it as JSON. Screens and sounds are heard from
 * construction on, and each showing of the menu attaches the listeners to the current director.
 * The countdown's end opens a Stage record, the race's decision fixes the human's place,
 * finalisation files the record in m_Stages, and the podium ceremony adds its payout to the one
 * filed last. AfterFrame samples in between, with m_Racing telling whether a frame belongs to the
 * running stage or to the gap before the next.
 */
#include "app/MatchSummary.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "characters/Bot.h"
#include "characters/Player.h"
#include "courses/NavRebuilds.h"
#include "feedback/Podium.h"
#include "feedback/SoundManager.h"
#include "frontend/SelectSkinCanvas.h"
#include "frontend/UIManager.h"
#include "match/BeginGameCountDown.h"
#include "match/GameManager.h"
#include "match/StoredKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/PuppetBehaviour.h"

namespace app {

namespace {
game::Podium* PodiumOf(game::GameManager& gm) { return gm.scene().FindObjectOfType<game::Podium>(true); }
}  // namespace

// The listeners capture this, so the object has to stay at its address for as long as they are
// registered. An effect played before the first stage belongs to no record and is dropped.
MatchSummary::MatchSummary() {
  m_ScreenListener = game::UIManager::onScreenShown.AddListener([this](const std::string& name) { ScreenShown(name); });
  m_EffectListener = game::SoundManager::onEffectPlayed.AddListener([this](const std::string& kind) {
    // The podium after a stage (its payout's chime) counts with the stage.
    if (m_Racing)
      ++m_Current.effects[kind];
    else if (!m_Stages.empty())
      ++m_Stages.back().effects[kind];
  });
}

// Both events are static and outlive this object; a listener left behind would call into a
// destroyed summary.
MatchSummary::~MatchSummary() {
  game::UIManager::onScreenShown.RemoveListener(m_ScreenListener);
  game::SoundManager::onEffectPlayed.RemoveListener(m_EffectListener);
}

void MatchSummary::Attach() {
  game::GameManager* gm = game::GameManager::Instance;
  // The menu can show again under the same director, and subscribing twice would count every
  // knockout twice.
  if (!gm || m_AttachedTo == gm) return;
  m_AttachedTo = gm;
  gm->onPlayerKnockedOut.AddListener([this](const game::PlayerInfo& p) {
    // The counter takes every knockout and the set only who it was: one racer knocked out three
    // times gives 3 and 1.
    ++m_Knockouts;
    m_KnockedOut.insert(p.m_Id);
  });
  gm->onPlayerOutOfBounds.AddListener([this](const game::PlayerInfo&) { ++m_OutOfBounds; });
  // The rebuild counter is shared and keeps running, so a baseline is needed for the difference
  // taken in EndStage.
  m_NavRebuildsBefore = game::NavRebuilds::Count();
  gm->onStageFinalized.AddListener([this] { EndStage(); });
  gm->onRaceEnded.AddListener([this](bool) { RaceDecided(); });
  // Only the change into a pause counts; resuming adds 0.
  gm->onPauseChanged.AddListener([this](bool paused) { m_Paused += paused ? 1 : 0; });
  gm->onMatchLeft.AddListener([this] {
    m_Left = true;
    m_Result = "eliminated";
  });
  // The countdown, the podium and the skin screen are each optional. If no countdown is heard,
  // EndStage opens the stage record itself.
  if (game::BeginGameCountDown* cd = gm->beginGameCountDown.Get()) cd->onFinished.AddListener([this] { BeginStage(); });
  if (game::Podium* podium = PodiumOf(*gm)) podium->onCeremonyFinished.AddListener([this] { CeremonyDone(); });
  if (game::UIManager* ui = game::UIManager::Instance)
    if (game::SelectSkinCanvas* skins = ui->selectSkinCanvas.Get())
      skins->onSkinUnlocked.AddListener([this](int skin) { m_BoughtSkin = skin; });
}

void MatchSummary::ScreenShown(const std::string& name) {
  // The three lists grow together, so one index means the same showing in m_Screens, m_ShownAt and
  // m_Music.
  m_Screens.push_back(name);
  m_ShownAt.push_back(platform::Time::unscaledTime());
  m_Music.emplace_back();
  // A reloaded scene has a new director to follow.
  if (name == "menu") Attach();
}

namespace {
std::vector<std::string> MusicPlaying() {
  std::vector<std::string> playing;
  const auto add = [&playing](const platform::Ref<platform::AudioSource>& source, const char* name) {
    // A source that is missing or silent is simply left out, so an empty list means that none of
    // the three pieces is playing.
    if (const platform::AudioSource* s = source.Get(); s && s->IsPlaying()) playing.emplace_back(name);
  };
  if (const game::SoundManager* sound = game::SoundManager::s_Instance) {
    add(sound->m_MainMenuMusic, "menu");
    add(sound->m_GameMusic, "race");
  }
  // Read outside the block above because the victory music is static and needs no SoundManager
  // instance.
  add(game::SoundManager::s_VictoryMusic, "victory");
  return playing;
}

}  // namespace

// Until a screen is four seconds old its entry holds what plays now, so a run that ends
// sooner still reports its last moment.
void MatchSummary::SampleMusic() {
  const double now = platform::Time::unscaledTime();
  // Entries before m_MusicSampled are settled. A screen shown at 10.0 s is last rewritten in the
  // first frame at or after 14.0 s, and then the index moves past it.
  for (size_t i = m_MusicSampled; i < m_Music.size(); ++i) m_Music[i] = MusicPlaying();
  while (m_MusicSampled < m_Music.size() && now - m_ShownAt[m_MusicSampled] >= 4.0) ++m_MusicSampled;
}

bool MatchSummary::BackAtMenu() const {
  // The first "menu" is the opening one, so a return needs a second. The count also has to be
  // tested first, because back() must not be called on an empty list.
  return std::count(m_Screens.begin(), m_Screens.end(), "menu") >= 2 && m_Screens.back() == "menu";
}

void MatchSummary::BeginStage() {
  game::GameManager* gm = game::GameManager::Instance;
  m_Current = Stage{};
  m_Current.index = gm->m_CurrentGameStageIdx;
  m_Current.name = gm->CurrentGameStage().m_Name;
  m_Current.locationId = gm->CurrentGameStage().m_LocationId;
  m_Current.leftPlayers = gm->CurrentGameStage().m_LeftPlayers;
  // Takes over the slowest frame since the previous stage ended, which includes loading and scene
  // changes.
  m_Current.maxFrameMs = m_BetweenMaxMs;
  m_Current.maxFramePhase = m_BetweenPhase;
  // The phase needs no reset: the next frame above 0 ms overwrites it.
  m_BetweenMaxMs = 0.0;
  for (const auto& p : gm->m_CurrentStagePlayersInfos) m_Current.competitors.push_back(p.m_Id);
  // Profiles are collected once, as the first stage begins, and describe the whole roster.
  if (m_Stages.empty()) {
    m_BotProfiles = nlohmann::json::array();
    for (const auto& p : gm->m_AllPlayersInfos) {
      // Id 1 is the human, so bots start at 2.
      if (p.m_Id <= 1) continue;
      const game::BotProfile& b = p.m_Profile;
      m_BotProfiles.push_back({{"id", p.m_Id},
                               {"top_speed", b.m_TopSpeed},
                               {"reaction_seconds", b.m_ReactionSeconds},
                               {"jump_timing_error", b.m_JumpTimingError},
                               {"risky_line_chance", b.m_RiskyLineChance},
                               {"stumble_chance", b.m_StumbleChance}});
    }
  }
  // These counters restart here, so knockouts and falls from before the countdown's end do not
  // enter the stage.
  m_Knockouts = 0;
  m_OutOfBounds = 0;
  m_Crossed = 0;
  m_KnockedOut.clear();
  m_Still.clear();
  m_Progress.clear();
  m_DecidedPlace = 0;
  m_RaceStart = platform::Time::time();
  m_Racing = true;
}

void MatchSummary::EndStage() {
  game::GameManager* gm = game::GameManager::Instance;
  // A stage finalised without a countdown still gets its entry, though its time and counters then
  // start from zero at this point.
  if (!m_Racing) BeginStage();
  for (size_t i = 0; i < gm->m_FinishedPlayers.size(); ++i) {
    m_Current.finished.push_back(gm->m_FinishedPlayers[i].m_Id);
    // Places count from 1: the human at index 2 of the finish list is third.
    if (gm->m_FinishedPlayers[i].m_Id == 1) m_Current.humanPlace = static_cast<int>(i) + 1;
  }
  // A human who never crossed sits in the finish list only where finalisation put them, so the
  // place worked out when the race was decided takes over. It is 0 for a human who did cross, and
  // the list's place stands.
  if (m_DecidedPlace > 0) m_Current.humanPlace = m_DecidedPlace;
  for (const auto& p : gm->m_QualifiedPlayersInfos) m_Current.qualified.push_back(p.m_Id);
  if (game::Podium* podium = PodiumOf(*gm))
    for (auto& body : podium->m_CreatedBodies)
      if (game::Player* p = body.Get()) {
        const game::PlayerInfo& info = p->m_CurrentPlayerInfo;
        m_Current.podium.emplace_back(info.m_Id, info.ContainsIn(gm->m_QualifiedPlayersInfos));
      }
  m_Current.humanQualified = gm->IsPlayerQualified();
  m_Current.knockouts = m_Knockouts;
  m_Current.outOfBounds = m_OutOfBounds;
  m_Current.crossed = m_Crossed;
  m_Current.distinctKnockedOut = static_cast<int>(m_KnockedOut.size());
  // The course reset before a stage rebuilds too: counted with the stage it prepares.
  m_Current.navRebuilds = game::NavRebuilds::Count() - m_NavRebuildsBefore;
  // Moves the baseline on: with 5 rebuilds counted before and 9 now, this stage gets 4 and the
  // next one counts from 9.
  m_NavRebuildsBefore = game::NavRebuilds::Count();
  m_Current.simSeconds = platform::Time::time() - m_RaceStart;
  m_Stages.push_back(m_Current);
  // The balances are noted before the podium pays, so CeremonyDone can take the difference: 100
  // coins now and 150 then make 50 paid.
  m_CoinsBefore = gm->m_CurrentCoins;
  m_TrophiesBefore = gm->m_CurrentTrophys;
  // Cleared last; the rest of this frame and those that follow count toward the gap between
  // stages.
  m_Racing = false;
}

void MatchSummary::CeremonyDone() {
  game::GameManager* gm = game::GameManager::Instance;
  // Counted even when no stage is on record, since RunMatch stops on this number.
  ++m_Ceremonies;
  if (m_Stages.empty()) return;
  Stage& s = m_Stages.back();
  s.coinsPaid = gm->m_CurrentCoins - m_CoinsBefore;
  s.trophiesPaid = gm->m_CurrentTrophys - m_TrophiesBefore;
  // A human who qualifies in a stage that is not the last leaves the result as it was, because the
  // match goes on.
  if (!s.humanQualified)
    m_Result = "eliminated";
  else if (gm->CurrentGameStage().m_IsLastStage)
    m_Result = "won";
}

int MatchSummary::CoinsPaid() const {
  int sum = 0;
  for (const Stage& s : m_Stages) sum += s.coinsPaid;
  return sum;
}

int MatchSummary::TrophiesPaid() const {
  int sum = 0;
  for (const Stage& s : m_Stages) sum += s.trophiesPaid;
  return sum;
}

void MatchSummary::AfterFrame(const platform::FrameTimes& frame) {
  // Keeps the slowest frame together with its heaviest phase. The comparison is strict, so of two
  // equal frames the earlier one stays.
  const auto keepWorst = [&frame](double& worst, platform::FramePhase& phase) {
    if (frame.totalMs <= worst) return;
    worst = frame.totalMs;
    phase = frame.Heaviest();
  };
  keepWorst(m_MaxFrameMs, m_MaxFramePhase);
  SampleMusic();
  // From the frame that ends a stage on, frames count with the next one: they hold its stage change.
  keepWorst(m_Racing ? m_Current.maxFrameMs : m_BetweenMaxMs, m_Racing ? m_Current.maxFramePhase : m_BetweenPhase);
  game::GameManager* gm = game::GameManager::Instance;
  // Racers are followed only during a race; the frame times above are kept outside it too.
  if (!gm || !m_Racing) return;
  // Finalisation appends the competitors who never crossed; the count before it is the finishers.
  m_Crossed = static_cast<int>(gm->m_FinishedPlayers.size());
  WatchRacers(*gm);
  const double now = platform::Time::time();
  for (auto& ref : gm->bots) {
    game::Bot* bot = ref.Get();
    // A bot waiting for the start or already finished stands still rightly, so it is not measured.
    if (!bot || !bot->isGameStarted || bot->isFinished) continue;
    game::Player* p = bot->playerComponent.Get();
    if (!p || p->aboutToDestroy) continue;
    const platform::Vec3 at = bot->transform().position();
    // The anchor moves only once the bot is more than 0.2 units from it. A bot that trembles by
    // 0.1 keeps its old start time and still counts as standing.
    Still& s = m_Still[p->m_CurrentPlayerInfo.m_Id];
    // A respawned bot is a new body: its stand-still starts afresh.
    if (s.body != bot || glm::distance(at, s.anchor) > 0.2f) s = {at, now, bot};
    // A bot anchored at 12.0 s and still there at 15.5 s makes this at least 3.5.
    m_Current.longestStill = std::max(m_Current.longestStill, now - s.since);
  }
}

void MatchSummary::WatchRacers(const game::GameManager& gm) {
  if (const game::Player* human = gm.player.Get()) WatchRacer(*human);
  for (auto& ref : gm.bots)
    if (const game::Bot* bot = ref.Get())
      if (const game::Player* p = bot->playerComponent.Get()) WatchRacer(*p);
}

void MatchSummary::WatchRacer(const game::Player& p) {
  // Accepts a null component and one without a rigidbody; neither changes the maximum.
  auto speed = [&](const platform::Component* c) {
    if (const platform::Rigidbody* body = c ? c->GetComponent<platform::Rigidbody>() : nullptr)
      m_Current.maxRacerSpeed = std::max(m_Current.maxRacerSpeed, static_cast<double>(body->peakSpeed()));
  };
  const platform::Component* capsule = p.movementController.Get();
  speed(capsule);
  // Limbs can move faster than the capsule, so each ragdoll part is measured on its own.
  if (const platform::PuppetBehaviour* puppet = p.ragdollBehaviour.Get())
    for (int i = 0; i < platform::kRagdollPartCount; ++i) speed(puppet->muscle(static_cast<platform::RagdollPart>(i)));
  // The capsule's position is preferred, with the player's own transform used when there is no
  // capsule.
  const platform::Vec3 at = (capsule ? capsule : &p)->transform().position();
  // The entry stays after a body is gone, so a racer who is missing when the race is decided is
  // still ranked by the last z seen.
  m_Progress[p.m_CurrentPlayerInfo.m_Id] = at.z;
  m_Current.maxRacerHeight = std::max(m_Current.maxRacerHeight, static_cast<double>(at.y));
}

// Runs as the race is decided, before a human who has not crossed is led off behind the
// finishers. Every course runs toward +z, so z is how far down it a racer has got.
void MatchSummary::RaceDecided() {
  game::GameManager* gm = game::GameManager::Instance;
  if (!gm || !m_Racing) return;
  WatchRacers(*gm);  // positions as they are now
  const auto& finished = gm->m_FinishedPlayers;
  const auto crossed = [&finished](int id) {
    return std::any_of(finished.begin(), finished.end(), [id](const game::PlayerInfo& p) { return p.m_Id == id; });
  };
  // Leaves m_DecidedPlace at 0, which tells EndStage to use the finish list.
  if (crossed(1)) return;
  const auto human = m_Progress.find(1);
  // Counts those still on the course who are further along than the human. If the human was never
  // seen this stage, everyone who has not crossed counts as ahead.
  int ahead = 0;
  for (const auto& [id, z] : m_Progress)
    if (id != 1 && !crossed(id) && (human == m_Progress.end() || z > human->second)) ++ahead;
  // With 3 finishers and 2 uncrossed racers further on, the human is 3 + 1 + 2 = 6th.
  m_DecidedPlace = static_cast<int>(finished.size()) + 1 + ahead;
}

std::string MatchSummary::Json(unsigned long long seed, long long frames, double simSeconds, double wallSeconds) const {
  nlohmann::json j;
  j["seed"] = seed;
  // The nickname, country, skin and balances come from the stored settings, so they show what is
  // saved when this is called and not what the match began with.
  j["nickname"] = platform::Settings::GetString(game::StoredKeys::kNickname, "player");
  j["country"] = platform::Settings::GetInt(game::StoredKeys::kPlayerCountry, 0);
  j["result"] = Result();
  j["screens"] = m_Screens;
  j["music"] = m_Music;
  j["paused"] = m_Paused;
  j["left"] = m_Left;
  j["stages"] = nlohmann::json::array();
  for (const Stage& s : m_Stages) {
    nlohmann::json podium = nlohmann::json::array();
    for (const auto& [id, passed] : s.podium) podium.push_back({{"id", id}, {"passed", passed}});
    // Multiplying, rounding and dividing sets the number of decimals: 16.6667 ms is reported as
    // 16.67.
    j["stages"].push_back({{"index", s.index},
                           {"name", s.name},
                           {"location_id", s.locationId},
                           {"competitors", s.competitors},
                           {"finished", s.finished},
                           {"qualified", s.qualified},
                           {"left_players", s.leftPlayers},
                           {"human_place", s.humanPlace},
                           {"human_qualified", s.humanQualified},
                           {"knockouts", s.knockouts},
                           {"crossed_finish", s.crossed},
                           {"distinct_knocked_out", s.distinctKnockedOut},
                           {"longest_still_seconds", std::round(s.longestStill * 100.0) / 100.0},
                           {"nav_rebuilds", s.navRebuilds},
                           {"max_frame_ms", std::round(s.maxFrameMs * 100.0) / 100.0},
                           {"max_frame_phase", platform::FramePhaseName(s.maxFramePhase)},
                           {"sim_seconds", std::round(s.simSeconds * 1000.0) / 1000.0},
                           {"podium", podium},
                           {"coins_paid", s.coinsPaid},
                           {"trophies_paid", s.trophiesPaid},
                           {"out_of_bounds", s.outOfBounds},
                           {"max_racer_speed", std::round(s.maxRacerSpeed * 10.0) / 10.0},
                           {"max_racer_height", std::round(s.maxRacerHeight * 10.0) / 10.0},
                           {"effects", s.effects}});
  }
  j["bot_profiles"] = m_BotProfiles;
  // A negative m_BoughtSkin means no purchase and is written as null, since 0 would read as a
  // skin's number.
  j["bought_skin"] = m_BoughtSkin >= 0 ? nlohmann::json(m_BoughtSkin) : nlohmann::json(nullptr);
  j["skin"] = platform::Settings::GetInt(game::StoredKeys::kSkin, 0);
  j["coins"] = platform::Settings::GetInt(game::StoredKeys::kCoins, 0);
  j["trophies"] = platform::Settings::GetInt(game::StoredKeys::kTrophys, 0);
  j["total_games"] = platform::Settings::GetInt(game::StoredKeys::kTotalGames, 0);
  j["frames"] = frames;
  j["max_frame_ms"] = std::round(m_MaxFrameMs * 100.0) / 100.0;
  j["max_frame_phase"] = platform::FramePhaseName(m_MaxFramePhase);
  j["sim_seconds"] = std::round(simSeconds * 1000.0) / 1000.0;
  j["wall_seconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
  // Without an indent argument dump() puts the whole object on one line.
  return j.dump();
}

}  // namespace app
