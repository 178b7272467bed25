/*
 * Feeds hand-made match results to the soak tool's report writer and looks for the expected table
 * rows in the Markdown it produces. Played() builds a match with a one-stage summary, and Write()
 * turns a list of matches into report.md, keeps the returned status in `last` and hands back the
 * text. The status is 0 for a run without faults and 1 when a fault was found. Two tests go round
 * Write(): one reads raw trace text, the other saves and reloads a run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/soak/Report.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A file that is missing or can't be opened reads as an empty string, so a report that was never
// written fails the text checks instead of throwing.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folder name holds the process id, so test programs running side by side don't delete each
// other's output. It is removed before a test as well as after, in case an earlier process with
// the same id left one behind.
struct SoakReport : ::testing::Test {
  fs::path out = fs::temp_directory_path() / ("tm-soak-" + std::to_string(::getpid()));
  void SetUp() override { fs::remove_all(out); }
  void TearDown() override { fs::remove_all(out); }

  static soak::Match Played(unsigned long long seed, json stage) {
    soak::Match m;
    m.seed = seed;
    m.summary = json{{"seed", seed}, {"stages", json::array({stage})}, {"frames", 100}};
    return m;
  }
  std::string Write(const std::vector<soak::Match>& matches) {
    soak::RunInfo run;
    run.out = out;
    last = soak::WriteReport(matches, run);
    return Read(out / "report.md");
  }
  // Starts at -1, which is neither status the tests expect, so a check made before Write() fails.
  int last = -1;
};

TEST(SoakTrace, FindsACompetitorShownTwiceAndNaNPositions) {
  soak::Match m;
  // Only the line at t=4.0 counts as a duplicate, for its two entries with id 6, although one has
  // a trailing mark. The line without a "t=" repeats an id too but is skipped, and "-nan" must be
  // recognised with its sign.
  soak::ReadTrace(
      "t=2.0 H(0.0,0.0,1.0) 2:(1,0,3) 3:(2,0,4)*\n"
      "t=4.0 H(0.0,0.0,2.0) 2:(1,0,5) 6:(1,0,5)n 6:(0,0,9)\n"
      "some other line 6:(1,1,1) 6:(1,1,1)\n"
      "t=6.0 H(-nan,0.0,2.0) 2:(1,0,5)\n",
      m);
  EXPECT_EQ(m.duplicateIds, 1);
  EXPECT_TRUE(m.nan);
  soak::Match clean;
  soak::ReadTrace("t=2.0 H(0.0,0.0,1.0) 2:(1,0,3) 3:(2,0,4)*\n", clean);
  EXPECT_EQ(clean.duplicateIds, 0);
  EXPECT_FALSE(clean.nan);
}

// Today's one-stage summary lacks keys the whole match will print: they read as not measured,
// and the figures that are there do not depend on them.
TEST_F(SoakReport, KeysTheGameDoesNotPrintYetAreNotMeasured) {
  std::vector<soak::Match> matches;
  for (int i = 0; i < 4; ++i)
    matches.push_back(Played(i + 1, {{"location_id", 1},
                                     {"sim_seconds", 40.0 + i},
                                     {"knockouts", i},
                                     {"human_place", i + 1},
                                     {"human_qualified", i < 3},
                                     {"finished", {2, 1, 3}}}));
  const std::string report = Write(matches);
  // Keys that are absent are no fault, so the status stays 0. The times 40 to 43 s average 41.5
  // and peak at 43.0; the knockouts 0 to 3 average 1.5 and peak at 3.
  EXPECT_EQ(last, 0);
  EXPECT_NE(report.find("| course 1 | 4 | 41.5 s | 42.0 s | 43.0 s | 43.0 s | 1.5 | 3 | not measured | not measured | "
                        "not measured |"),
            std::string::npos)
      << report;
  // Three of the four matches have `human_qualified` set (i < 3).
  EXPECT_NE(report.find("75.0 %"), std::string::npos) << report;
}

// Stages are compared per course and stage: the field and the qualifiers differ between them.
TEST_F(SoakReport, StagesOfOneCourseAreSplitByStage) {
  soak::Match m = Played(1, {{"location_id", 1}, {"index", 0}, {"human_place", 3}});
  // `index` counts from 0 while the report counts stages from 1, so index 1 appears as "stage 2".
  m.summary->at("stages").push_back({{"location_id", 1}, {"index", 1}, {"human_place", 2}});
  const std::string report = Write({m});
  EXPECT_NE(report.find("| course 1, stage 1 | `human_place` | 1 | 3.00"), std::string::npos) << report;
  EXPECT_NE(report.find("| course 1, stage 2 | `human_place` | 1 | 2.00"), std::string::npos) << report;
}

TEST_F(SoakReport, ASavedRunGivesTheSameReportAgain) {
  soak::Match m = Played(7, {{"location_id", 1}, {"sim_seconds", 44.0}});
  // These two fields lie outside the summary, so they check that saving keeps more than the game's
  // own JSON.
  m.duplicateIds = 2;
  m.stderrTail = "assets: none beside x";
  soak::RunInfo run;
  run.out = out;
  run.jobs = 3;
  fs::create_directories(out);
  soak::SaveMatches({m}, run, out / "matches.jsonl");
  soak::WriteReport({m}, run);
  // Taken now because the second report overwrites the same file.
  const std::string first = Read(out / "report.md");
  soak::RunInfo again;
  const auto loaded = soak::LoadMatches(out / "matches.jsonl", again);
  // Points the reloaded run at the same folder, where the second report is then read.
  again.out = out;
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(again.jobs, 3);
  soak::WriteReport(loaded, again);
  EXPECT_EQ(Read(out / "report.md"), first);
}

// A racer that left the course or was made faster than any body may go is a fault; a summary
// without either key says nothing about them.
TEST_F(SoakReport, RacersOutOfBoundsOrOverTheSpeedLimitAreFaults) {
  struct Case {
    json stage;
    int status;
    const char* bounds;
    const char* speed;
  };
  // 49.9 lies just under the limit of 50 and passes. Two racers out of bounds in one match still
  // give a count of 1, so the row doesn't add up racers. Without the keys the rows say "not
  // measured" rather than 0, which would claim a check that never happened.
  const std::vector<Case> cases = {
      {{{"location_id", 2}, {"out_of_bounds", 0}, {"max_racer_speed", 49.9}}, 0, "| 0 |", "| 0 |"},
      {{{"location_id", 2}, {"out_of_bounds", 2}, {"max_racer_speed", 12.0}}, 1, "| 1 |", "| 0 |"},
      {{{"location_id", 2}, {"out_of_bounds", 0}, {"max_racer_speed", 9906.4}}, 1, "| 0 |", "| 1 |"},
      {{{"location_id", 2}, {"sim_seconds", 40.0}}, 0, "| not measured |", "| not measured |"}};
  for (const Case& c : cases) {
    const std::string report = Write({Played(900481, c.stage)});
    EXPECT_EQ(last, c.status) << c.stage;
    EXPECT_NE(report.find(std::string("| out of bounds (a racer left the course's bounds) ") + c.bounds),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(std::string("| speed over 50 m/s (a step gave a racer's body more) ") + c.speed),
              std::string::npos)
        << report;
    if (c.status) {
      // A faulty match must be listed with its seed, so it can be run again.
      EXPECT_NE(report.find("--seed 900481`"), std::string::npos) << report;
    }
  }
}

TEST_F(SoakReport, NewKeysAndEveryFaultShow) {
  std::vector<soak::Match> matches;
  // The repeated 4 in `finished` is the duplicated competitor id.
  matches.push_back(Played(1, {{"location_id", 2},
                               {"sim_seconds", 30.0},
                               {"distinct_knocked_out", 5},
                               {"longest_still_seconds", 7.5},
                               {"finished", {4, 4, 1}}}));
  soak::Match crashed;
  crashed.seed = 2;
  // 128 plus the signal number: 11 is a segmentation fault, and 9 further down is a kill.
  crashed.status = 128 + 11;
  crashed.stderrTail = "Segmentation fault";
  matches.push_back(crashed);
  // Lands in two rows: exit status 1 means it did not end, and 600 simulated seconds exceed the
  // 120 allowed.
  soak::Match unfinished = Played(3, {{"location_id", 2}, {"sim_seconds", 600.0}});
  unfinished.status = 1;
  matches.push_back(unfinished);
  soak::Match hung;
  hung.seed = 4;
  // This match has no summary and a signal status, just like the crashed one, but `hung` takes
  // precedence: the crashed row must still count 1.
  hung.hung = true;
  hung.status = 128 + 9;
  matches.push_back(hung);
  const std::string report = Write(matches);
  EXPECT_EQ(last, 1);
  // The course 2 row picks its extremes from different matches, 600.0 from seed 3 and 7.5 from
  // seed 1, and names the seed beside each.
  for (const char* row : {"| crashed (signal, or no summary) | 1 |", "| hung (killed at the time limit) | 1 |",
                          "| did not end (exit status 1: a stage never finalised) | 1 |",
                          "| over-long stage (over 120 simulated s) | 1 |", "| duplicated competitor ids | 1 |",
                          "`distinct_knocked_out` | 1 | 5.00", "`longest_still_seconds` | 1 | 7.50", "--seed 2`",
                          "Segmentation fault", "| course 2 | 600.0 (seed 3) | not measured | 7.5 (seed 1) |"})
    EXPECT_NE(report.find(row), std::string::npos) << row << "\n" << report;
}

}  // namespace
