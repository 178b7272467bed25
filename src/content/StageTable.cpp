/*
 * Reads the stage table from JSON and throws a ContentError at the first bad entry, so a returned
 * table has passed every check here. Table-wide values come first, then the stages in race order,
 * because the number of runners a stage may keep depends on the stage before it.
 */
#include "content/StageTable.h"

#include <algorithm>

#include "content/ContentError.h"
#include "content/JsonFile.h"

namespace game {

StageTable StageTable::Load(const std::filesystem::path& path, const std::vector<int>& courseIds) {
  const std::string file = path.filename().string();
  const nlohmann::json j = JsonFile::Load(path);
  StageTable t;
  t.initialPlayersCount = JsonFile::Int(file, j, "initialPlayersCount", "table");
  // A runner at 0 m/s (or a thousand) never ends a race: speeds stay within what plays.
  constexpr float kSlowest = 0.5f, kFastest = 30.0f;
  t.playerSpeed = JsonFile::Float(file, j, "playerSpeed", "table", kSlowest, kFastest);
  t.botSpeed = JsonFile::Float(file, j, "botSpeed", "table", kSlowest, kFastest);
  t.noRagdollBotSpeed = JsonFile::Float(file, j, "noRagdollBotSpeed", "table", kSlowest, kFastest);
  // The human's place is drawn in [1, 12): the roster and the spawn points must reach it.
  if (t.initialPlayersCount < 12) throw ContentError(file, "table", "'initialPlayersCount' must be at least 12");

  const auto& stages = JsonFile::Array(file, j, "stages", "table");
  if (stages.empty()) throw ContentError(file, "stages", "the table needs at least one stage");
  // Runners entering the stage being read. It starts at the roster size and drops to each stage's
  // leftPlayers: with 16 runners, a first stage that leaves 10 means the second may leave 1 to 10.
  int competitors = t.initialPlayersCount;
  for (size_t i = 0; i < stages.size(); ++i) {
    const auto& s = stages[i];
    const std::string entry = "stage " + std::to_string(i);
    GameStage g;
    g.m_Name = JsonFile::String(file, s, "name", entry);
    g.m_LeftPlayers = JsonFile::Int(file, s, "leftPlayers", entry);
    g.m_IsLastStage = JsonFile::Bool(file, s, "isLastStage", entry);
    g.m_SpawnLimit = JsonFile::Int(file, s, "spawnLimit", entry);
    g.m_LocationId = JsonFile::Int(file, s, "locationId", entry);
    g.m_WinCoins = JsonFile::Int(file, s, "winCoins", entry);
    g.m_LoseCoins = JsonFile::Int(file, s, "loseCoins", entry);
    g.m_WinTrophys = JsonFile::Int(file, s, "winTrophys", entry);
    g.m_LoseTrophys = JsonFile::Int(file, s, "loseTrophys", entry);
    // Leaving as many as entered is allowed: such a stage drops nobody.
    if (g.m_LeftPlayers < 1 || g.m_LeftPlayers > competitors)
      throw ContentError(file, entry + " '" + g.m_Name + "'",
                         "'leftPlayers' " + std::to_string(g.m_LeftPlayers) + " must be between 1 and its " +
                             std::to_string(competitors) + " competitors");
    // The location must be one of the ids the caller passed in; with an empty list every stage is
    // refused.
    if (std::find(courseIds.begin(), courseIds.end(), g.m_LocationId) == courseIds.end())
      throw ContentError(file, entry + " '" + g.m_Name + "'",
                         "'locationId' " + std::to_string(g.m_LocationId) + " matches no course");
    if (g.m_SpawnLimit < 0) throw ContentError(file, entry, "'spawnLimit' must not be negative");
    // True at the final index alone, so the flag must be set on that stage and no other; a table
    // of one stage needs it on stage 0.
    const bool last = i + 1 == stages.size();
    if (g.m_IsLastStage != last)
      throw ContentError(
          file, entry,
          last ? "the last stage must have 'isLastStage' true" : "only the last stage may have 'isLastStage' true");
    competitors = g.m_LeftPlayers;
    t.stages.push_back(std::move(g));
  }
  return t;
}

}  // namespace game
