#include "app/MatchSummary.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "match/BeginGameCountDown.h"
#include "match/GameManager.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"

namespace app {

void MatchSummary::Attach() {
  game::GameManager* gm = game::GameManager::Instance;
  if (!gm) return;
  gm->onPlayerKnockedOut.AddListener([this](const game::PlayerInfo&) { ++m_Knockouts; });
  gm->onStageFinalized.AddListener([this] { EndStage(); });
  if (game::BeginGameCountDown* cd = gm->beginGameCountDown.Get()) cd->onFinished.AddListener([this] { BeginStage(); });
}

void MatchSummary::BeginStage() {
  game::GameManager* gm = game::GameManager::Instance;
  m_Current = Stage{};
  m_Current.index = gm->m_CurrentGameStageIdx;
  m_Current.name = gm->CurrentGameStage().m_Name;
  m_Current.locationId = gm->CurrentGameStage().m_LocationId;
  m_Current.leftPlayers = gm->CurrentGameStage().m_LeftPlayers;
  for (const auto& p : gm->m_CurrentStagePlayersInfos) m_Current.competitors.push_back(p.m_Id);
  m_Knockouts = 0;
  m_Crossed = 0;
  m_RaceStart = platform::Time::time();
  m_Racing = true;
}

void MatchSummary::EndStage() {
  game::GameManager* gm = game::GameManager::Instance;
  if (!m_Racing) BeginStage();
  for (size_t i = 0; i < gm->m_FinishedPlayers.size(); ++i) {
    m_Current.finished.push_back(gm->m_FinishedPlayers[i].m_Id);
    if (gm->m_FinishedPlayers[i].m_Id == 1) m_Current.humanPlace = static_cast<int>(i) + 1;
  }
  for (const auto& p : gm->m_QualifiedPlayersInfos) m_Current.qualified.push_back(p.m_Id);
  m_Current.humanQualified = gm->IsPlayerQualified();
  m_Current.knockouts = m_Knockouts;
  m_Current.crossed = m_Crossed;
  m_Current.simSeconds = platform::Time::time() - m_RaceStart;
  m_Stages.push_back(m_Current);
  m_Racing = false;
}

void MatchSummary::AfterFrame() {
  // Finalisation appends the competitors who never crossed; the count before it is the finishers.
  if (game::GameManager* gm = game::GameManager::Instance; gm && m_Racing)
    m_Crossed = static_cast<int>(gm->m_FinishedPlayers.size());
}

std::string MatchSummary::Json(unsigned long long seed, long long frames, double simSeconds, double wallSeconds) const {
  nlohmann::json j;
  j["seed"] = seed;
  j["stages"] = nlohmann::json::array();
  for (const Stage& s : m_Stages) {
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
                           {"sim_seconds", std::round(s.simSeconds * 1000.0) / 1000.0}});
  }
  j["coins"] = platform::Settings::GetInt("coins", 0);
  j["trophies"] = platform::Settings::GetInt("trophys", 0);
  j["total_games"] = platform::Settings::GetInt("total_games", 0);
  j["frames"] = frames;
  j["sim_seconds"] = std::round(simSeconds * 1000.0) / 1000.0;
  j["wall_seconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
  return j.dump();
}

}  // namespace app
