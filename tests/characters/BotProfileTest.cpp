#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "characters/BotProfile.h"
#include "match/MatchFixture.h"
#include "platform/core/Random.h"

namespace {

using game::BotProfile;
using tmtest::MatchFixture;

std::vector<BotProfile> DrawMany(uint64_t seed, int n) {
  platform::Random::InitState(seed);
  std::vector<BotProfile> out;
  for (int i = 0; i < n; ++i) out.push_back(BotProfile::Draw());
  return out;
}

// Every trait, read the same way for the bounds, the spread and the comparison.
using Trait = float BotProfile::*;
constexpr Trait kTraits[] = {&BotProfile::m_TopSpeed, &BotProfile::m_ReactionSeconds, &BotProfile::m_JumpTimingError,
                             &BotProfile::m_RiskyLineChance, &BotProfile::m_StumbleChance};

TEST(BotProfileTest, DrawnFromTheSeedWithinBoundsAndSpreadAcrossThem) {
  const std::vector<BotProfile> a = DrawMany(7, 2000), again = DrawMany(7, 2000), other = DrawMany(8, 2000);
  int differ = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_TRUE(a[i].WithinBounds()) << i;
    for (Trait t : kTraits) {
      EXPECT_EQ(a[i].*t, again[i].*t) << i;
      differ += a[i].*t != other[i].*t;
    }
  }
  EXPECT_GT(differ, 9000);  // another seed, other bots
  for (Trait t : kTraits) {
    const float lo = BotProfile::kLowest.*t, hi = BotProfile::kHighest.*t;
    ASSERT_LT(lo, hi);
    float least = hi, most = lo;
    for (const BotProfile& p : a) {
      least = std::min(least, p.*t);
      most = std::max(most, p.*t);
    }
    // Clumsy and sharp bots both turn up: the draws reach near both ends.
    EXPECT_LT(least, lo + 0.2f * (hi - lo));
    EXPECT_GT(most, hi - 0.2f * (hi - lo));
  }
}

// A sharp bot is sharp all round (fast, quick to react, on time) more often than not: the
// traits share one sharpness, so a profile reads as one character.
TEST(BotProfileTest, TraitsHangTogether) {
  const std::vector<BotProfile> a = DrawMany(11, 2000);
  int together = 0;
  const float midSpeed = (BotProfile::kLowest.m_TopSpeed + BotProfile::kHighest.m_TopSpeed) * 0.5f;
  const float midReaction = (BotProfile::kLowest.m_ReactionSeconds + BotProfile::kHighest.m_ReactionSeconds) * 0.5f;
  for (const BotProfile& p : a) together += (p.m_TopSpeed > midSpeed) == (p.m_ReactionSeconds < midReaction);
  EXPECT_GT(together, 1500);
}

// The roster draws each bot's profile from the seed; the same seed gives the same field,
// and a bot starting its race takes its profile's run.
TEST_F(MatchFixture, TheRosterGivesEveryBotAProfileOfItsOwnFromTheSeed) {
  BuildScene();
  auto roster = [&] {
    platform::Random::InitState(99);
    gm->CreatePlayersInfo();
    return gm->m_AllPlayersInfos;
  };
  const auto first = roster(), second = roster();
  std::set<float> speeds;
  for (size_t i = 0; i < first.size(); ++i) {
    if (first[i].m_Id == 1) continue;
    EXPECT_TRUE(first[i].m_Profile.WithinBounds());
    for (Trait t : kTraits) EXPECT_EQ(first[i].m_Profile.*t, second[i].m_Profile.*t);
    speeds.insert(first[i].m_Profile.m_TopSpeed);
  }
  EXPECT_EQ(speeds.size(), first.size() - 1);  // no two bots alike

  StartStage(0);
  ASSERT_FALSE(gm->bots.empty());
  for (auto& b : gm->bots) {
    const game::PlayerInfo& info = b->playerComponent->m_CurrentPlayerInfo;
    EXPECT_EQ(b->characterInput->clampVerticalMovement, info.m_Profile.m_TopSpeed);
  }
}

}  // namespace
