/*
 * Tests that analytics reports reach a file in the data folder as one JSON object per line, and
 * that trouble with the file never reaches the caller. The fixture points the global data folder
 * at a temporary directory and captures log lines, then restores both, since they are shared by
 * the whole process. Tests either go through Analytics::Of, which writes to the file unless
 * another sink was installed on the engine, or build a FileAnalytics directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics/FileAnalytics.h"
#include "platform/analytics/NullAnalytics.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::Analytics;
using platform::FileAnalytics;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Random::InitState(7);
    // The process id and test name keep tests that run in parallel processes out of each other's
    // folders.
    folder = fs::temp_directory_path() / ("tm-analytics-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A crashed run with the same process id may have left files behind, which would change the
    // line counts.
    fs::remove_all(folder);
    fs::create_directories(folder);
    previousFolder = platform::DataFolder::Current();
    platform::DataFolder::SetCurrent(folder);
    platform::Log::SetSink([this](platform::LogLevel, const std::string& line) { logLines.push_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
    platform::Log::SetSink({});
    platform::DataFolder::SetCurrent(previousFolder);
    fs::remove_all(folder);
  }
  // Reads the report file afresh on each call; a missing file gives an empty list.
  std::vector<std::string> Lines() const {
    std::ifstream in(folder / FileAnalytics::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path folder, previousFolder;
  std::vector<std::string> logLines;
  platform::Engine engine;
};

TEST_F(AnalyticsTest, EachReportIsAppendedAsOneJsonLine) {
  // The temporary stream is flushed and closed at the end of this statement, before the analytics
  // code opens the same file.
  std::ofstream(folder / FileAnalytics::kFileName) << "{\"event\":\"game_started\",\"time\":\"earlier\"}\n";
  Analytics& analytics = Analytics::Of(engine);
  analytics.GameStarted();
  analytics.GameFinished("2", true, 30);
  analytics.GameFinished("0", false, 0);

  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  std::vector<json> reports;
  for (const std::string& line : lines) {
    reports.push_back(json::parse(line, nullptr, false));
    ASSERT_FALSE(reports.back().is_discarded()) << line;
  }
  EXPECT_EQ(reports[0]["time"], "earlier") << "earlier reports are kept";
  EXPECT_EQ(reports[1]["event"], "game_started");
  // The time is copied from the report itself because it cannot be predicted. Comparing whole
  // objects also fails on a missing or additional key.
  EXPECT_EQ(reports[2], (json{{"event", "game_finished"},
                              {"time", reports[2]["time"]},
                              {"level", "2"},
                              {"complete", true},
                              {"score", 30}}));
  EXPECT_EQ(reports[3]["level"], "0");
  EXPECT_EQ(reports[3]["complete"], false);
  EXPECT_EQ(reports[3]["score"], 0);
  // Compares the length alone, 24 characters, as the actual time differs on each run.
  EXPECT_EQ(reports[1]["time"].get<std::string>().size(), std::string("2026-01-01T00:00:00.000Z").size());
  EXPECT_TRUE(logLines.empty());
}

TEST_F(AnalyticsTest, ALineCutShortByACrashDoesNotSpoilTheNextReport) {
  // The fragment has no closing newline. Appending straight after it would merge both into one
  // unreadable line, so the new report must begin on a line of its own.
  std::ofstream(folder / FileAnalytics::kFileName) << "{\"event\":\"game_fin";
  FileAnalytics analytics;
  // The byte 0xff is not valid UTF-8, which nlohmann's dump rejects by throwing in its default
  // mode. The report still has to be written and parse.
  analytics.GameFinished("bad \xff level", true, 5);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  const json report = json::parse(lines[1], nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << lines[1];
  EXPECT_EQ(report["score"], 5);
}

TEST_F(AnalyticsTest, FailuresAreLoggedOnceAndNeverThrow) {
  FileAnalytics nowhere(folder / "missing-folder" / "analytics.jsonl");
  EXPECT_NO_THROW(nowhere.GameStarted());
  EXPECT_NO_THROW(nowhere.GameFinished("1", false, 0));
  // Two failed reports from one instance give one log line; the second instance below adds its
  // own, which makes two.
  EXPECT_EQ(logLines.size(), 1u);

  platform::DataFolder::SetCurrent({});
  FileAnalytics noFolder;
  EXPECT_NO_THROW(noFolder.GameStarted());
  EXPECT_NO_THROW(noFolder.GameStarted());
  EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(AnalyticsTest, AnInstalledSinkTakesTheReportsInstead) {
  auto owned = std::make_unique<platform::NullAnalytics>();
  // Ownership moves to the engine in the next line, so a reference is kept to inspect the reports
  // afterwards.
  const platform::NullAnalytics& null = *owned;
  engine.SetService<Analytics>(std::move(owned));
  Analytics::Of(engine).GameStarted();
  Analytics::Of(engine).GameFinished("3", true, 12);
  ASSERT_EQ(null.reports().size(), 2u);
  EXPECT_EQ(null.reports()[1].level, "3");
  EXPECT_EQ(null.reports()[1].score, 12);
  EXPECT_FALSE(fs::exists(folder / FileAnalytics::kFileName));
}

}  // namespace
