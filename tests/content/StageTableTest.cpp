/*
 * Loads stage tables from disk and checks both sides of the contract: the shipped stages.json has
 * the expected courses and survivor counts, and a broken table throws a ContentError whose text
 * leads to the faulty entry. The broken tables are composed from small JSON builders, written to a
 * temporary file and read back through the same Load call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/ContentError.h"
#include "content/StageTable.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned. A second call with the same name replaces the earlier file.
fs::path WriteTemp(const std::string& name, const std::string& text) {
  const fs::path dir = fs::temp_directory_path() / "tm_stage_tests";
  fs::create_directories(dir);
  const fs::path p = dir / name;
  std::ofstream(p) << text;
  return p;
}

// Wraps the stage entries in valid speeds and 16 competitors, so a table built here can fail on
// its stages alone.
std::string Table(const std::string& stages) {
  return R"({"initialPlayersCount": 16, "playerSpeed": 6, "botSpeed": 5.5, "noRagdollBotSpeed": 5,
             "stages": [)" +
         stages + "]}";
}

std::string Stage(int left, bool last, int location = 1) {
  return R"({"name": "S", "leftPlayers": )" + std::to_string(left) + R"(, "isLastStage": )" +
         (last ? "true" : "false") + R"(, "spawnLimit": 8, "locationId": )" + std::to_string(location) +
         R"(, "winCoins": 50, "loseCoins": 10, "winTrophys": 0, "loseTrophys": 0})";
}

TEST(StageTable, ShippedTableRacesFourCoursesWithRisingRewards) {
  const auto t = game::StageTable::Load(fs::path(TUMBLEMATES_ASSETS_DIR) / "stages.json", {1, 2, 3, 4});
  ASSERT_EQ(t.stages.size(), 4u);
  EXPECT_EQ(t.initialPlayersCount, 16);
  const int left[] = {12, 8, 4, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.stages[i].m_LocationId, i + 1);
    EXPECT_EQ(t.stages[i].m_LeftPlayers, left[i]);
    // The first stage has no predecessor to compare its reward with.
    if (i) {
      EXPECT_GT(t.stages[i].m_WinCoins, t.stages[i - 1].m_WinCoins);
    }
  }
  EXPECT_TRUE(t.stages.back().m_IsLastStage);
}

TEST(StageTable, BadEntriesStopWithAMessageNamingFileAndEntry) {
  // A stage starts with the players the previous one left. In the second case stage 0 leaves 8 of
  // 16, so 9 is too many for stage 1 although it would suit stage 0.
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {Table(Stage(17, true)), "stage 0 'S': 'leftPlayers' 17 must be between 1 and its 16 competitors"},
      {Table(Stage(8, false) + "," + Stage(9, true)), "stage 1 'S': 'leftPlayers' 9 must be between 1 and its 8"},
      {Table(Stage(8, true, 4)), "'locationId' 4 matches no course"},
      {Table(Stage(8, false)), "the last stage must have 'isLastStage' true"},
      {Table(R"({"name": "S"})"), "stage 0: missing field 'leftPlayers'"},
      {"{ not json", "stages.json: file: is not valid JSON"},
      // Speeds that could never end a race.
      {R"({"initialPlayersCount": 16, "playerSpeed": 0, "botSpeed": 5, "noRagdollBotSpeed": 5, "stages": []})",
       "table: 'playerSpeed' must be from 0.5 to 30"},
      {R"({"initialPlayersCount": 16, "playerSpeed": 6, "botSpeed": -5, "noRagdollBotSpeed": 5, "stages": []})",
       "table: 'botSpeed' must be from 0.5 to 30"},
      {R"({"initialPlayersCount": 16, "playerSpeed": 6, "botSpeed": 5, "noRagdollBotSpeed": 1e30, "stages": []})",
       "table: 'noRagdollBotSpeed' must be from 0.5 to 30"},
      {R"({"initialPlayersCount": 16, "playerSpeed": "fast", "botSpeed": 5, "noRagdollBotSpeed": 5, "stages": []})",
       "table: 'playerSpeed' must be a number"},
  };
  for (const auto& c : cases) {
    const fs::path p = WriteTemp("stages.json", c.text);
    try {
      // Courses 1 and 2 are known here, so the default location 1 passes and 4 is refused. Getting
      // past this call means that the bad table was accepted.
      game::StageTable::Load(p, {1, 2});
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const game::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("stages.json: "), std::string::npos) << e.what();
    }
  }
}

}  // namespace
