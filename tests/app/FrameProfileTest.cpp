#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessMatch.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"

namespace {

std::vector<double> Numbers(const std::string& line) {
  std::vector<double> out;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) out.push_back(std::stod(cell));
  return out;
}

// A stage and the stage change after it: every frame is a row whose phases add up to its
// total, and the summary's worst frame is the worst row.
TEST(FrameProfile, EveryFrameIsARowAndTheSummaryKeepsTheWorst) {
  platform::Random::InitState(5);
  platform::Settings::Store().OpenInMemory();
  const auto file = std::filesystem::path(testing::TempDir()) / ("frames-" + std::to_string(::getpid()) + ".csv");
  app::HeadlessMatch match;
  ASSERT_TRUE(match.ProfileFrames(file));
  const long long frames = match.Run(1, 60 * 240);
  ASSERT_LT(frames, 60 * 240);
  const long long after = match.RunMatch(2, 60 * 20);  // the podium and into the next stage
  ASSERT_TRUE(match.CloseProfile());

  std::ifstream in(file);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "frame,simulation,navigation,ui,render_preparation,save,stage_change,total");
  long long rows = 0, previous = 0;
  double worst = 0.0;
  std::vector<double> phaseSums(6, 0.0);
  while (std::getline(in, line)) {
    const std::vector<double> v = Numbers(line);
    ASSERT_EQ(v.size(), 8u) << line;
    EXPECT_EQ(static_cast<long long>(v[0]), previous + 1);
    previous = static_cast<long long>(v[0]);
    double sum = 0.0;
    for (int i = 1; i <= 6; ++i) {
      EXPECT_GE(v[i], 0.0);
      sum += v[i];
      phaseSums[i - 1] += v[i];
    }
    EXPECT_NEAR(sum, v[7], 1e-3 * 7) << line;
    worst = std::max(worst, v[7]);
    ++rows;
  }
  EXPECT_EQ(rows, 1 + frames + after);  // the loading frame first
  EXPECT_NEAR(match.summary().maxFrameMs(), worst, 1e-3);
  EXPECT_GT(phaseSums[0], 0.0);  // simulation
  EXPECT_GT(phaseSums[1], 0.0);  // navigation: the course's build, spread over the countdown
  EXPECT_GT(phaseSums[5], 0.0);  // the stage change into stage 2
  ASSERT_EQ(match.summary().stages().size(), 1u);
  EXPECT_GT(match.summary().stages()[0].maxFrameMs, 0.0);
}

}  // namespace
