/*
 * Tests the halving of texture levels on the CPU, first as a single step and then as a walk down a
 * whole chain. Table cases compare each output of HalfSize with bytes worked out by hand; the
 * later tests give ForEachLevel a base image and a callback that records what it is handed. The
 * base is not passed to the callback, so numbering starts at 1 with the first halved level.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/render/internal/MipChain.h"

namespace {

using platform::MipChain;

// texels holds width * height * channels bytes, row by row with the channels interleaved.
struct HalfCase {
  const char* what;
  int width, height, channels;
  std::vector<uint8_t> texels;
  std::vector<uint8_t> expected;
};

class MipChainHalfSize : public ::testing::TestWithParam<HalfCase> {};

TEST_P(MipChainHalfSize, SamplesTheLevelAboveAtEachTexelsCentre) {
  const HalfCase& c = GetParam();
  std::vector<uint8_t> out;
  MipChain::HalfSize(c.texels.data(), c.width, c.height, c.channels, out);
  EXPECT_EQ(out, c.expected) << c.what;
}

// In the first case (0 + 10 + 1 + 20) / 4 = 7.75 gives 8, and 601 / 4 = 150.25 gives 150. For 5 to
// 2, the sample at 0.75 is 0.25 * 0 + 0.75 * 100 = 75.
INSTANTIATE_TEST_SUITE_P(Cases, MipChainHalfSize,
                         ::testing::Values(
                             // Each 2x2 block averages, rounded to nearest.
                             HalfCase{"even, one channel", 4, 2, 1, {0, 10, 100, 200, 1, 20, 100, 201}, {8, 150}},
                             // Channels stay apart.
                             HalfCase{"even, RGBA",
                                      2,
                                      2,
                                      4,
                                      {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 255, 255, 255, 0},
                                      {128, 128, 128, 128}},
                             // 3 -> 1 lands on the middle texel exactly.
                             HalfCase{"odd, to one", 3, 1, 1, {0, 90, 255}, {90}},
                             // 5 -> 2 samples at 0.75 and 3.25.
                             HalfCase{"odd, to two", 5, 1, 1, {0, 100, 0, 200, 0}, {75, 150}},
                             // A column halves only its length.
                             HalfCase{"one wide", 1, 4, 1, {10, 20, 30, 50}, {15, 40}},
                             HalfCase{"bright stays bright", 2, 2, 1, {255, 255, 255, 255}, {255}}),
                         [](const ::testing::TestParamInfo<HalfCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the text in what cannot be used.
                           return "case" + std::to_string(info.index);
                         });

TEST(MipChainTest, LevelsFloorHalveEachSideDownToOneTexel) {
  std::vector<uint8_t> base(96 * 64 * 4, 7);
  std::vector<std::pair<int, int>> sizes;
  int last = 0;
  MipChain::ForEachLevel(base.data(), 96, 64, 4, [&](int level, int w, int h, const uint8_t* bytes) {
    EXPECT_EQ(level, last + 1);
    last = level;
    sizes.emplace_back(w, h);
    // A failed ASSERT here leaves only the lambda, not the test.
    for (int i = 0; i < w * h * 4; ++i) ASSERT_EQ(bytes[i], 7) << "a flat texture stays flat, level " << level;
  });
  // The last step floors 3 / 2 to 1.
  const std::vector<std::pair<int, int>> expected = {{48, 32}, {24, 16}, {12, 8}, {6, 4}, {3, 2}, {1, 1}};
  EXPECT_EQ(sizes, expected);

  int calls = 0;
  const uint8_t one[4] = {1, 2, 3, 4};
  MipChain::ForEachLevel(one, 1, 1, 4, [&](int, int, int, const uint8_t*) { ++calls; });
  EXPECT_EQ(calls, 0) << "a 1x1 texture has no level below";
}

TEST(MipChainTest, EachLevelIsMadeFromTheOneAbove) {
  // A 4x4 checker of 0/255 averages to grey at 2x2, and the grey stays at 1x1.
  std::vector<uint8_t> base(16);
  // Texels with odd x + y are 255, so each 2x2 block holds two of them: 510 / 4 = 127.5, rounded
  // up to 128.
  for (int i = 0; i < 16; ++i) base[i] = ((i % 4 + i / 4) % 2) ? 255 : 0;
  std::vector<std::vector<uint8_t>> levels;
  MipChain::ForEachLevel(base.data(), 4, 4, 1,
                         [&](int, int w, int h, const uint8_t* bytes) { levels.emplace_back(bytes, bytes + w * h); });
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0], std::vector<uint8_t>(4, 128));
  EXPECT_EQ(levels[1], std::vector<uint8_t>(1, 128));
}

}  // namespace
