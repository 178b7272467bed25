/*
 * Exercises the static helpers of Utilities: weighted random choice, nearest-object search,
 * upright rotation from a camera to a target, infinity checks and the text form of integer lists.
 * Most tests walk a table of literal inputs and expected results, so a new edge case is usually
 * one more row. The weighted choice is tested twice, first with an injected draw that makes the
 * result exact, then with the shared Random source, which has to be seeded before each run. The
 * nearest-object tests need real transforms and therefore run on an engine fixture, while the
 * others call the helpers directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "match/Utilities.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"

using game::Utilities;
using platform::Vec3;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct WeightCase {
  std::vector<float> weights;
  // Stands in for the random number, in the range 0 to 1 with both ends included.
  float draw;
  // Index into weights, or -1 when nothing is chosen.
  int expected;
};

class WeightedIndex : public ::testing::TestWithParam<WeightCase> {};

// The callback counts its calls because the number of draws is part of the contract: an extra draw
// would shift every later value of a seeded sequence. An empty list returns before drawing, while
// a list with no usable weight still uses up one draw.
TEST_P(WeightedIndex, ChoosesByTheInjectedDraw) {
  const WeightCase& c = GetParam();
  int draws = 0;
  EXPECT_EQ(Utilities::GetRandomWeightedIndex(&c.weights,
                                              [&] {
                                                ++draws;
                                                return c.draw;
                                              }),
            c.expected);
  EXPECT_EQ(draws, c.weights.empty() ? 0 : 1) << "one draw, also when nothing can be chosen";
}

// An index wins when the draw is at most its cumulative share of the total. Zero, negative and NaN
// weights count as nothing and cannot win, even at draw 0. For {5, -1, NaN, 5} the total is 10, so
// index 0 covers draws up to 0.5 and 0.6 falls to index 3.
INSTANTIATE_TEST_SUITE_P(
    Utilities, WeightedIndex,
    ::testing::Values(
        // [1, 0, 3]: boundaries 0.25 (index 0) and 1.0 (index 2); index 1 never.
        WeightCase{{1, 0, 3}, 0.0f, 0}, WeightCase{{1, 0, 3}, 0.25f, 0}, WeightCase{{1, 0, 3}, 0.2500001f, 2},
        WeightCase{{1, 0, 3}, 1.0f, 2}, WeightCase{{1, 1}, 0.5f, 0}, WeightCase{{1, 1}, 0.5000001f, 1},
        WeightCase{{0, 2}, 0.0f, 1}, WeightCase{{-2, 0}, 0.3f, -1}, WeightCase{{-kInf, 0}, 0.3f, -1},
        WeightCase{{kNaN, 2}, 0.0f, 1}, WeightCase{{kNaN, 2}, 1.0f, 1}, WeightCase{{5, -1, kNaN, 5}, 0.6f, 3},
        WeightCase{{}, 0.5f, -1},
        // Rounding: ten tenths sum to a little more than 1, the last boundary falls short of r = 1.
        WeightCase{{0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, 1.0f, -1}));

TEST(Utilities, InfiniteWeightWinsWithoutDrawing) {
  struct Case {
    std::vector<float> weights;
    int expected;
  };
  // The first positive infinity wins over finite weights before it or after it. Negative infinity
  // does not count as infinite here, so the last row skips index 1 and returns 3.
  for (const Case& c : {Case{{0, kInf, 5}, 1}, Case{{kInf, kInf}, 0}, Case{{kNaN, -kInf, 3, kInf}, 3}}) {
    bool drew = false;
    EXPECT_EQ(Utilities::GetRandomWeightedIndex(&c.weights,
                                                [&] {
                                                  drew = true;
                                                  return 0.5f;
                                                }),
              c.expected);
    EXPECT_FALSE(drew);

    // The shared random source is left untouched.
    platform::Random::InitState(99);
    EXPECT_EQ(Utilities::GetRandomWeightedIndex(c.weights), c.expected);
    // Seeding with 99 again and getting the same next value proves that the call above consumed
    // nothing from the generator.
    const uint32_t next = platform::Random::Next();
    platform::Random::InitState(99);
    EXPECT_EQ(platform::Random::Next(), next);
  }
  // A null list is accepted by the pointer overload and gives the same -1 as an empty one.
  EXPECT_EQ(Utilities::GetRandomWeightedIndex(nullptr), -1);
}

TEST(Utilities, DefaultDrawComesFromTheSeededRandomSource) {
  const std::vector<float> w{1, 2, 3, 4};
  // Seeds inside the lambda so that both runs start from the same generator state; seeding once
  // outside would let the second run continue the sequence and differ.
  auto run = [&] {
    platform::Random::InitState(5);
    std::vector<int> out;
    for (int i = 0; i < 50; ++i) out.push_back(Utilities::GetRandomWeightedIndex(w));
    return out;
  };
  const std::vector<int> a = run();
  EXPECT_EQ(a, run());
  // The smallest weight has a share of 1/10, so 50 draws are expected to hit it about five times.
  // As the seed is fixed, the outcome does not vary between runs.
  for (int i = 0; i < 4; ++i) EXPECT_NE(std::find(a.begin(), a.end(), i), a.end()) << i;
}

class Nearest : public tmtest::EngineFixture {
 protected:
  // The scene owns the object, so the returned pointer is valid while the fixture's scene keeps
  // it.
  platform::Transform* At(const Vec3& p) {
    auto* t = &scene().CreateObject("P")->transform();
    t->SetPosition(p);
    return t;
  }
};

// An empty component is enough, because GetNearestRespawnPoint is called here with a list of plain
// component pointers and needs nothing but their positions.
struct Spot : platform::Component {};

TEST_F(Nearest, UsesWorldPositionsAndTiesKeepTheEarliest) {
  auto* parent = &scene().CreateObject("Parent")->transform();
  parent->SetPosition(Vec3(100, 0, 0));
  auto* far = At(Vec3(5, 0, 0));
  auto* tieA = At(Vec3(0, 0, 2));
  auto* tieB = At(Vec3(0, 2, 0));
  auto* child = &scene().CreateObject("Child", parent)->transform();
  child->SetLocalPosition(Vec3(-100, 0, 1.5f));  // world (0, 0, 1.5): nearest, only through the parent

  const std::vector<platform::Transform*> ties{far, tieA, tieB};
  // The distances are 5, 2 and 2, so the tie goes to index 1. The next call lists tieB first and
  // gets tieB, which shows that list order decides and not creation order.
  EXPECT_EQ(Utilities::GetNearestTransformIdx(Vec3(0), ties), 1);
  EXPECT_EQ(Utilities::GetNearestTransform(Vec3(0), {tieB, far, tieA}), tieB);
  // The child is 1.5 away in world space but about 100 away by its local position, so comparing
  // local positions would pick index 1 instead of 3.
  EXPECT_EQ(Utilities::GetNearestTransformIdx(Vec3(0), {far, tieA, tieB, child}), 3);
  EXPECT_EQ(Utilities::GetNearestTransformIdx(Vec3(9, 9, 9), {far}), 0);

  std::vector<Spot*> spots;
  // The list order is far, tieB, tieA, which makes spots[1] the earlier of the two tied spots.
  // From (6, 0, 0) the far spot is just 1 away and wins.
  for (auto* t : {far, tieB, tieA}) spots.push_back(t->gameObject().AddComponent<Spot>());
  EXPECT_EQ(Utilities::GetNearestRespawnPoint(Vec3(0), spots), spots[1]);
  EXPECT_EQ(Utilities::GetNearestRespawnPoint(Vec3(6, 0, 0), spots), spots[0]);
}

struct FacingCase {
  // The forward vector is the expected unit direction from camera to target with the height
  // difference dropped.
  Vec3 target, camera, forward;
};

// In the third row target minus camera is (-2, -4, -2); without y and normalized that is (-0.707,
// 0, -0.707). The fourth row has the camera 29 units above the target and still expects a level
// view along -z.
TEST(Utilities, RotateToCameraOnlyAxisTurnsAboutTheVerticalOnly) {
  for (const FacingCase& c : {FacingCase{{0, 5, 10}, {0, 0, 0}, {0, 0, 1}}, FacingCase{{3, 9, 0}, {0, 0, 0}, {1, 0, 0}},
                              FacingCase{{0, -4, 0}, {2, 0, 2}, {-0.70710678f, 0, -0.70710678f}},
                              FacingCase{{1, 1, -7}, {1, 30, 0}, {0, 0, -1}}}) {
    const platform::Quat q = Utilities::RotateToCameraOnlyAxis(c.target, c.camera);
    EXPECT_LT(glm::length(q * platform::kForward - c.forward), 1e-5f);
    EXPECT_LT(glm::length(q * platform::kUp - platform::kUp), 1e-5f) << "never tilts";
  }
  // Straight above: no horizontal direction, still an upright rotation.
  const platform::Quat above = Utilities::RotateToCameraOnlyAxis(Vec3(2, 10, 2), Vec3(2, 0, 2));
  EXPECT_LT(glm::length(above * platform::kUp - platform::kUp), 1e-5f);
  // Normalizing a zero-length horizontal direction would divide by zero and spread NaN through the
  // rotation.
  EXPECT_FALSE(std::isnan(above.w));
}

TEST(Utilities, IsInfinity) {
  EXPECT_TRUE(Utilities::IsInfinity(kInf));
  EXPECT_TRUE(Utilities::IsInfinity(-kInf));
  EXPECT_FALSE(Utilities::IsInfinity(kNaN));
  EXPECT_FALSE(Utilities::IsInfinity(std::numeric_limits<float>::max()));
  EXPECT_FALSE(Utilities::IsInfinity(0.0f));
  // A vector counts as infinite as soon as one component is, even beside a NaN; NaN alone does not
  // count.
  EXPECT_TRUE(Utilities::IsInfinity(Vec3(0, 0, -kInf)));
  EXPECT_TRUE(Utilities::IsInfinity(Vec3(kNaN, kInf, 0)));
  EXPECT_FALSE(Utilities::IsInfinity(Vec3(kNaN)));
  EXPECT_FALSE(Utilities::IsInfinity(Vec3(1, 2, 3)));
}

struct CodecCase {
  std::vector<int> list;
  std::string text;
};

TEST(Utilities, IntegerListTextRoundTrips) {
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
  for (const CodecCase& c :
       {CodecCase{{0}, "0"}, CodecCase{{3}, "3"}, CodecCase{{1, 2}, "1,2"}, CodecCase{{0, 3, 12}, "0,3,12"},
        CodecCase{{7, 2, 7}, "7,2,7"}, CodecCase{{0, 1, 4, 9, 2}, "0,1,4,9,2"},
        CodecCase{{-5, 2147483647}, "-5,2147483647"}, CodecCase{{-2147483647 - 1}, "-2147483648"}}) {
    // The flag makes no difference to the text of these lists, so both values are held to the same
    // result.
    EXPECT_EQ(Utilities::ToString(c.list, true), c.text);
    EXPECT_EQ(Utilities::ToString(c.list, false), c.text);
    EXPECT_EQ(Utilities::ToListInt(c.text), c.list) << c.text;
  }
  // The empty list is the one case that does not round-trip: it becomes "", which ToListInt
  // rejects in the next test.
  EXPECT_EQ(Utilities::ToString({}, true), "");
}

struct DecodeCase {
  std::string text;
  // An empty optional means that the whole text was rejected; no partial list is returned.
  std::optional<std::vector<int>> expected;
};

// One leading sign and leading zeros are accepted. An empty piece, a second sign, a space, a
// fraction, a hex prefix or a value one past either int limit discards the pieces already read as
// well.
TEST(Utilities, ToListIntFailsAsAWholeOnAnyBadPiece) {
  using V = std::vector<int>;
  for (const DecodeCase& c :
       {DecodeCase{"+5", V{5}}, DecodeCase{"-0", V{0}}, DecodeCase{"007,+0", V{7, 0}}, DecodeCase{"", std::nullopt},
        DecodeCase{"1,,2", std::nullopt}, DecodeCase{"1,2,", std::nullopt}, DecodeCase{",1", std::nullopt},
        DecodeCase{"2147483648", std::nullopt}, DecodeCase{"-2147483649", std::nullopt},
        DecodeCase{"1,x", std::nullopt}, DecodeCase{"1.5", std::nullopt}, DecodeCase{"+", std::nullopt},
        DecodeCase{"-", std::nullopt}, DecodeCase{"+-1", std::nullopt}, DecodeCase{"++1", std::nullopt},
        DecodeCase{"1 ,2", std::nullopt}, DecodeCase{"0x10", std::nullopt}}) {
    EXPECT_EQ(Utilities::ToListInt(c.text), c.expected) << "'" << c.text << "'";
  }
}

}  // namespace
