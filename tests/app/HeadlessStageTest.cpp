#include <gtest/gtest.h>

#include <algorithm>

#include "app/HeadlessMatch.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"

namespace {

struct StageResult {
  std::vector<int> finished, qualified;
  long long frames = 0;
  int leftPlayers = 0;
};

// One headless stage of course 1, the human steered by the autopilot through the joystick.
StageResult RunStage(uint64_t seed) {
  platform::Random::InitState(seed);
  platform::Settings::Store().OpenInMemory();
  app::HeadlessMatch match;
  StageResult r;
  r.frames = match.Run(1, 60 * 240);
  game::GameManager* gm = game::GameManager::Instance;
  for (const auto& p : gm->m_FinishedPlayers) r.finished.push_back(p.m_Id);
  for (const auto& p : gm->m_QualifiedPlayersInfos) r.qualified.push_back(p.m_Id);
  r.leftPlayers = gm->CurrentGameStage().m_LeftPlayers;
  return r;
}

TEST(HeadlessStage, Course1EndsWithTheQualifiersAndTheHumanInTheOrder) {
  const StageResult r = RunStage(11);
  ASSERT_LT(r.frames, 60 * 240) << "the stage never ended";
  EXPECT_EQ(static_cast<int>(r.qualified.size()), r.leftPlayers);
  EXPECT_EQ(r.finished.size(), 16u);
  EXPECT_NE(std::find(r.finished.begin(), r.finished.end(), 1), r.finished.end());
  std::vector<int> sorted = r.finished;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_TRUE(std::equal(r.qualified.begin(), r.qualified.end(), r.finished.begin()));
}

TEST(HeadlessStage, TheSameSeedRacesTheSameRace) {
  const StageResult a = RunStage(5);
  const StageResult b = RunStage(5);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.finished, b.finished);
}

}  // namespace

namespace {

// The whole match as the autopilot plays it from the menu (lobby, podiums and continue
// included): each stage on its own course with the previous stage's qualifiers. The human
// must reach the final for all four courses to be raced: the first seed of a fixed list on
// which it does is used, so a change of course content does not need a new seed picked.
TEST(HeadlessMatch, FourStagesRaceTheFourCoursesInTurn) {
  std::vector<app::MatchSummary::Stage> stages;
  for (uint64_t seed : {28u, 39u, 40u, 41u, 43u, 55u, 2u, 4u, 10u, 13u}) {
    platform::Random::InitState(seed);
    platform::Settings::Store().OpenInMemory();
    app::HeadlessMatch match(app::HeadlessMatch::Opening::Menu);
    match.RunMatch(4, 60 * 60 * 12);
    stages = match.summary().stages();
    if (stages.size() == 4u) break;
  }
  ASSERT_EQ(stages.size(), 4u) << "on none of the seeds did the human reach the final";
  const int competitors[] = {16, 12, 8, 4};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("stage " + std::to_string(i + 1));
    const auto& s = stages[static_cast<size_t>(i)];
    EXPECT_EQ(s.locationId, i + 1);
    EXPECT_EQ(static_cast<int>(s.competitors.size()), competitors[i]);
    EXPECT_EQ(static_cast<int>(s.qualified.size()), s.leftPlayers);
    EXPECT_EQ(s.finished.size(), s.competitors.size());
    EXPECT_LE(s.simSeconds, 120.0);
  }
}

}  // namespace

namespace {

// The frame limit is a stage's: a stage that runs past it stops the match there, and the
// count starts again with each stage, so a long table is not cut off part way.
TEST(HeadlessMatch, AStageThatRunsPastItsFrameLimitStopsTheMatch) {
  platform::Random::InitState(28);
  platform::Settings::Store().OpenInMemory();
  app::HeadlessMatch match(app::HeadlessMatch::Opening::Menu);
  EXPECT_EQ(match.RunMatch(4, 1LL << 40, {}, 600), 600);
  EXPECT_EQ(match.framesInStage(), 600);
  EXPECT_EQ(match.summary().StagesFinalized(), 0);
  // Going on with a limit no stage reaches: the first stage ends, and its frames are not
  // counted against the next.
  const long long more = match.RunMatch(1, 1LL << 40, {}, 60 * 60 * 5);
  EXPECT_GE(match.summary().CeremoniesDone(), 1);
  EXPECT_LT(match.framesInStage(), more);
}

}  // namespace

namespace {

// Course-2 stages whose racers were once thrown tens of metres up where doors lie loose (a
// door tipping under racers who rode its motion, a racer brought back on top of one): every
// racer stays within reach of the course's floors, and none leaves its bounds.
TEST(HeadlessStage, NoRacerIsThrownOffCourseTwo) {
  for (uint64_t seed : {900006u, 900033u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    platform::Random::InitState(seed);
    platform::Settings::Store().OpenInMemory();
    app::HeadlessMatch match(app::HeadlessMatch::Opening::Menu, false, 2);
    match.RunMatch(1, 60 * 240);
    ASSERT_FALSE(match.summary().stages().empty());
    const auto& s = match.summary().stages()[0];
    EXPECT_EQ(s.locationId, 2);
    EXPECT_LT(s.maxRacerHeight, 6.0);
    EXPECT_EQ(s.outOfBounds, 0);
  }
}

}  // namespace
