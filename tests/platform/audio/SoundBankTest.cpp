/*
 * Measures the sound bank's clips against level and continuity limits, and checks clips whose
 * samples are made on demand. The clip suite takes its names from the bank itself, so a new clip
 * is tested as soon as it is listed. Loops and one-shot effects are held to different rules, and
 * the effects are then compared with the loudest loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "ClipStats.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBank.h"

namespace {

using platform::SoundBank;

// The smallest step of a 16-bit sample, with full scale taken as 1.
constexpr double kOneLsb = 1.0 / 32768.0;

class SoundBankClipTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SoundBankClipTest, IsAudibleCleanAndJoinsUp) {
  const std::string& name = GetParam();
  auto clip = SoundBank::Get(name);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), name);
  EXPECT_EQ(SoundBank::Get(name), clip) << "clips are made once and shared";
  const audiotest::ClipStats s = audiotest::Measure(*clip);

  // -1 dB is a peak of about 0.89 of full scale, and the -30 dB floor below is an rms of about
  // 0.032.
  EXPECT_LE(audiotest::ToDecibels(s.peak), -1.0) << "headroom";
  EXPECT_GE(audiotest::ToDecibels(s.rms), -30.0) << "audible";
  EXPECT_LT(std::abs(s.mean), 1e-3) << "no DC offset";
  // A loop is judged where its end meets its start, an effect by silence at both ends. With a
  // largest nearby step of 0.01, the seam may jump 0.015 plus two sample steps; that small extra
  // keeps the limit above zero in a quiet passage.
  if (SoundBank::IsLoop(name)) {
    EXPECT_GE(clip->length(), 4.0);
    // The jump back to the start must look like any other step around it, not a click.
    EXPECT_LE(s.seamStep, 1.5 * s.nearSeamStep + 2 * kOneLsb);
  } else {
    EXPECT_LE(clip->length(), 1.5);
    EXPECT_LE(std::abs(s.first), kOneLsb) << "starts on silence";
    EXPECT_LE(std::abs(s.last), kOneLsb) << "ends on silence";
  }
}

// Clip names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryClip, SoundBankClipTest, ::testing::ValuesIn(SoundBank::Names()),
                         [](const auto& info) { return info.param; });

TEST(SoundBankTest, EffectsSitAboveTheMusic) {
  double loudestMusic = 0.0;
  for (const std::string& name : SoundBank::Names())
    if (SoundBank::IsLoop(name)) loudestMusic = std::max(loudestMusic, audiotest::Measure(*SoundBank::Get(name)).rms);
  // Fails if no loop was found, since the comparison below needs a level above zero.
  ASSERT_GT(loudestMusic, 0.0);
  for (const std::string& name : SoundBank::Names()) {
    if (SoundBank::IsLoop(name)) continue;
    // Uses the loudest 50 ms, as a fading tail would pull down the average of a short effect. 3 dB
    // means about 1.4 times the music's rms.
    const double effect = audiotest::Measure(*SoundBank::Get(name)).loudestWindowRms;
    EXPECT_GE(audiotest::ToDecibels(effect) - audiotest::ToDecibels(loudestMusic), 3.0) << name;
  }
}

TEST(SoundBankTest, KnowsItsClipsByName) {
  // Has to be changed along with the bank whenever a clip is added or removed.
  EXPECT_EQ(SoundBank::Names().size(), 17u);
  EXPECT_TRUE(SoundBank::IsLoop(SoundBank::kRaceMusic));
  EXPECT_FALSE(SoundBank::IsLoop(SoundBank::kButtonClick));
  EXPECT_EQ(SoundBank::Get("no_such_sound"), nullptr);
  EXPECT_FALSE(SoundBank::IsLoop("no_such_sound"));
}

}  // namespace

namespace {

using platform::AudioClip;

std::shared_ptr<const AudioClip> Tone(int frames, int16_t value) {
  return std::make_shared<AudioClip>("made", std::vector<int16_t>(static_cast<size_t>(frames), value), 44100, 1);
}

TEST(LaterClipTest, IsMadeOnceOnFirstUseAndOnlyThen) {
  int makes = 0;
  AudioClip clip("later", 100, 44100, 1, [&] {
    ++makes;
    return Tone(100, 7);
  });
  EXPECT_EQ(clip.frameCount(), 100);
  EXPECT_FALSE(clip.ready());
  EXPECT_EQ(makes, 0) << "knowing its length costs nothing";
  // This and the next line both ask for the samples, yet the maker may run only once.
  ASSERT_EQ(clip.samples().size(), 100u);
  EXPECT_EQ(clip.samples()[42], 7);
  EXPECT_TRUE(clip.ready());
  EXPECT_EQ(makes, 1);
}

TEST(LaterClipTest, MadeInTheBackgroundItIsWaitedForOnce) {
  // Atomic because the maker may run on another thread than the one reading the count.
  std::atomic<int> makes = 0;
  AudioClip clip("later", 2000, 44100, 1, [&] {
    ++makes;
    return Tone(2000, 3);
  });
  clip.MakeInBackground();
  clip.MakeInBackground();
  // No wait is written here: samples() itself has to hold until the background work is done.
  EXPECT_EQ(clip.samples()[1999], 3);
  EXPECT_TRUE(clip.ready());
  EXPECT_EQ(makes.load(), 1);
}

TEST(LaterClipTest, AMakerThatBreaksItsPromiseGivesSilenceOfThePromisedLength) {
  // 50 frames are promised and 20 come. The whole result is dropped: a clip padded out from the 20
  // would still show a 9.
  AudioClip clip("later", 50, 44100, 1, [] { return Tone(20, 9); });
  ASSERT_EQ(clip.samples().size(), 50u);
  EXPECT_EQ(*std::max_element(clip.samples().begin(), clip.samples().end()), 0);
}

}  // namespace
