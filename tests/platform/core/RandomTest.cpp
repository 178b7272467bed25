#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Random.h"

using platform::Random;

namespace {

constexpr uint64_t kSeed = 777;

// Number of draws from a fresh kSeed state up to and including the first raw draw that
// satisfies `pred`, so a test can replay the stream and map exactly that draw.
uint64_t DrawsUntil(const std::function<bool(uint32_t)>& pred) {
  Random::InitState(kSeed);
  for (uint64_t n = 1;; ++n)
    if (pred(Random::Next())) return n;
}

void ReplayUpTo(uint64_t draw) {
  Random::InitState(kSeed);
  for (uint64_t i = 1; i < draw; ++i) Random::Next();
}

TEST(Random, SameSeedRepeatsTheSequenceAndAnotherSeedDoesNot) {
  auto sequence = [](uint64_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-5.0f, 5.0f));
      out.push_back(Random::Value());
    }
    return out;
  };
  EXPECT_EQ(sequence(42), sequence(42));
  EXPECT_NE(sequence(42), sequence(43));
}

TEST(Random, HighestDrawGivesTheTopOfEachRangeButNeverTheIntegerUpperBound) {
  // The top 24 bits all set is the largest draw that the float mapping can tell apart.
  const uint64_t draw = DrawsUntil([](uint32_t r) { return (r >> 8) == 0xFFFFFFu; });
  struct Case {
    int a, b, expected;
  };
  for (const Case c : {Case{0, 10, 9}, Case{-3, 3, 2}, Case{0, 1, 0}, Case{0, 1 << 24, (1 << 24) - 1}}) {
    ReplayUpTo(draw);
    EXPECT_EQ(Random::Range(c.a, c.b), c.expected) << c.a << ".." << c.b;
  }
  ReplayUpTo(draw);
  EXPECT_EQ(Random::Value(), 1.0f);
  ReplayUpTo(draw);
  EXPECT_EQ(Random::Range(2.0f, 5.0f), 5.0f);
  ReplayUpTo(draw);
  EXPECT_EQ(Random::Range(-1.5f, 0.1f), 0.1f);
}

TEST(Random, LowestDrawGivesTheBottomOfEachRange) {
  const uint64_t draw = DrawsUntil([](uint32_t r) { return (r >> 8) == 0u; });
  ReplayUpTo(draw);
  EXPECT_EQ(Random::Value(), 0.0f);
  ReplayUpTo(draw);
  EXPECT_EQ(Random::Range(2.0f, 5.0f), 2.0f);
  ReplayUpTo(draw);
  EXPECT_EQ(Random::Range(-3, 3), -3);
}

TEST(Random, EmptyOrReversedIntegerRangeGivesItsLowerEndAndWideRangesStayInside) {
  Random::InitState(kSeed);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 3), 5);
  for (int i = 0; i < 1000; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    const float f = Random::Range(1000.0f, 1001.0f);
    ASSERT_GE(f, 1000.0f);
    ASSERT_LE(f, 1001.0f);
  }
}

}  // namespace
