/*
 * Plays clips through the mixer backend and checks the result in two ways. The fixture tests open
 * a device and ask the backend which voices play, how loud they are and how many clips it has
 * cached. The output tests send the mix to a temporary file through SDL's disk driver, let the
 * mixer go out of scope, then count sample values in the raw bytes. Only one device can be open at
 * a time, so each mixer has to be gone before the next open, and driver variables have to be set
 * before it. The last test forces the open to fail and expects the silent backend.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// CTest runs these with SDL's dummy audio driver: a real mixer, no sound card.

namespace {

using platform::AudioBackend;
using platform::AudioClip;
using platform::MixerAudioBackend;

// Every sample is 500, so the clip is never mistaken for silence. The frame count is cut to a
// whole number before it is multiplied by the channels, so no frame is left half filled: 0.5 s at
// 44100 Hz gives 22050 frames, or 44100 samples in stereo.
std::shared_ptr<const AudioClip> MakeClip(double seconds, int rate = 44100, int channels = 1) {
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate) * channels, 500);
  return std::make_shared<AudioClip>("tone", std::move(pcm), rate, channels);
}

class MixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    mixer = MixerAudioBackend::Open(&why);
    // A skip in SetUp also keeps the test body from running, which is why the bodies use the mixer
    // without a null check.
    if (!mixer) GTEST_SKIP() << "no audio driver here: " << why;
  }
  // Owned by the fixture, which gtest builds anew for each test, so the device is closed again
  // before the next test opens it.
  std::unique_ptr<MixerAudioBackend> mixer;
};

TEST_F(MixerAudioBackendTest, EverySourceGetsItsOwnChannel) {
  auto loop = MakeClip(0.5);
  std::vector<AudioBackend::Voice> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(mixer->CreateVoice());
  EXPECT_GE(mixer->ChannelCount(), 40);
  // Looped, so that no voice can run out by itself before the checks below, however slow the
  // machine is.
  for (AudioBackend::Voice v : voices) mixer->Play(v, loop, true, 0.5f);
  for (AudioBackend::Voice v : voices) EXPECT_TRUE(mixer->IsPlaying(v)) << "voice " << v;
  // The neighbouring voice is checked as well, to show that a stop reaches one channel and no
  // other.
  mixer->Stop(voices[7]);
  EXPECT_FALSE(mixer->IsPlaying(voices[7]));
  EXPECT_TRUE(mixer->IsPlaying(voices[8]));
}

TEST_F(MixerAudioBackendTest, ClipsInOtherFormatsAreConvertedAndReleased) {
  AudioBackend::Voice a = mixer->CreateVoice();
  AudioBackend::Voice b = mixer->CreateVoice();
  {
    auto stereo = MakeClip(0.3, 22050, 2);
    mixer->Play(a, stereo, true, 1.0f);
    // The test keeps no pointer to this clip, and the stereo one goes at the closing brace. From
    // there on only the backend can keep them alive.
    mixer->Play(b, MakeClip(0.3, 48000, 1), true, 1.0f);
    EXPECT_TRUE(mixer->IsPlaying(a));
    EXPECT_TRUE(mixer->IsPlaying(b));
    EXPECT_EQ(mixer->CachedClipCount(), 2);
  }
  // Unused clips are let go in EndFrame, so it runs once while the voices still loop and again
  // after they are destroyed. Without the second call the count would not be expected to drop.
  mixer->EndFrame();
  EXPECT_EQ(mixer->CachedClipCount(), 2) << "still held by the voices playing them";
  mixer->DestroyVoice(a);
  mixer->DestroyVoice(b);
  mixer->EndFrame();
  EXPECT_EQ(mixer->CachedClipCount(), 0);
}

TEST_F(MixerAudioBackendTest, PausedVoicesHoldEvenWhenStartedDuringThePause) {
  AudioBackend::Voice v = mixer->CreateVoice();
  // The pause comes before Play on purpose: the voice has to start in the held state, not be
  // caught by a later pause.
  mixer->PauseAll(true);
  mixer->Play(v, MakeClip(0.01), false, 1.0f);
  // Ten clip lengths of real time: a running device would have finished it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(mixer->IsPlaying(v));
  // Stopped while still paused, so ending the pause must not bring the voice back.
  mixer->Stop(v);
  mixer->PauseAll(false);
  EXPECT_FALSE(mixer->IsPlaying(v));
}

// A held group keeps its voices where they are, through the global pause and its end too;
// the other group plays on.
TEST_F(MixerAudioBackendTest, AHeldGroupHoldsItsVoicesOnly) {
  // The click voice is never given a group, so it stays in the default one and shows what the
  // music hold leaves alone.
  const AudioBackend::Voice music = mixer->CreateVoice(), click = mixer->CreateVoice();
  mixer->SetBus(music, platform::AudioBus::Music);
  mixer->SetBusPaused(platform::AudioBus::Music, true);
  mixer->Play(music, MakeClip(0.01), false, 1.0f);
  mixer->Play(click, MakeClip(0.01), false, 1.0f);
  // Ending the global pause must not release the music group, which has a hold of its own.
  mixer->PauseAll(true);
  mixer->PauseAll(false);
  // Twenty lengths of the 10 ms clips, ample time for the click to end and for a wrongly released
  // music voice to end too.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(mixer->IsPlaying(music));
  EXPECT_FALSE(mixer->IsPlaying(click)) << "effects go on under a held music group";
  mixer->SetBusPaused(platform::AudioBus::Music, false);
  // Polls for at most 50 times 20 ms, one second, and leaves as soon as the clip has ended.
  for (int i = 0; i < 50 && mixer->IsPlaying(music); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(mixer->IsPlaying(music)) << "released, it played to its end";
}

TEST_F(MixerAudioBackendTest, APlayOfAClipStillBeingMadeStartsOnceItIsReady) {
  AudioBackend::Voice v = mixer->CreateVoice();
  // The clip states its length up front, 44100 frames at 44100 Hz, and the maker delivers exactly
  // that second of sound when the samples are first needed.
  auto later = std::make_shared<AudioClip>("later", 44100, 44100, 1, [] { return MakeClip(1.0); });
  mixer->Play(v, later, true, 1.0f);
  EXPECT_TRUE(mixer->IsPlaying(v)) << "counts as playing while it waits";
  EXPECT_EQ(mixer->CachedClipCount(), 0) << "nothing was made for it on the spot";
  // Asking for the samples makes the clip here and now; the EndFrame after it is what lets the
  // waiting voice start and fills the cache.
  later->samples();
  mixer->EndFrame();
  EXPECT_TRUE(mixer->IsPlaying(v));
  EXPECT_EQ(mixer->CachedClipCount(), 1);
  mixer->Stop(v);
  EXPECT_FALSE(mixer->IsPlaying(v));
}

// The channel's volume is the voice's own times its group's, whenever either changes.
TEST_F(MixerAudioBackendTest, AGroupVolumeScalesItsVoicesOnly) {
  const AudioBackend::Voice music = mixer->CreateVoice(), click = mixer->CreateVoice();
  mixer->SetBus(music, platform::AudioBus::Music);
  mixer->Play(music, MakeClip(0.5), true, 0.8f);
  // 0.8 times 0.5 gives 0.4 for the music voice. The click voice is in another group and stays at
  // its initial 1.0.
  mixer->SetBusVolume(platform::AudioBus::Music, 0.5f);
  EXPECT_NEAR(mixer->ChannelVolume(music), 0.4f, 0.01f);
  EXPECT_NEAR(mixer->ChannelVolume(click), 1.0f, 0.01f);
  // The group's 0.5 still applies to a volume set later: 0.2 times 0.5 is 0.1.
  mixer->SetVolume(music, 0.2f);
  EXPECT_NEAR(mixer->ChannelVolume(music), 0.1f, 0.01f);
  mixer->SetBusVolume(platform::AudioBus::Music, 0.0f);
  EXPECT_EQ(mixer->ChannelVolume(music), 0.0f);
  EXPECT_TRUE(mixer->IsPlaying(music)) << "silence, not a stop";
  // Joining a muted group silences the voice at once, with no volume call in between.
  mixer->SetBus(click, platform::AudioBus::Music);
  EXPECT_EQ(mixer->ChannelVolume(click), 0.0f);
  mixer->SetBusVolume(platform::AudioBus::Music, 1.0f);
}

TEST_F(MixerAudioBackendTest, TheDeviceIsOpenedOnceAtATime) {
  std::string why;
  // The fixture's mixer holds the device, so this open has to fail and say why.
  EXPECT_EQ(MixerAudioBackend::Open(&why), nullptr);
  EXPECT_FALSE(why.empty());
  // The device must be free before Install, which would otherwise have no mixer to give.
  mixer.reset();
  platform::Engine engine;
  AudioBackend& installed = AudioBackend::Install(engine, true);
  EXPECT_STREQ(installed.Name(), "mixer");
  EXPECT_EQ(&AudioBackend::Install(engine, true), &installed) << "a second install keeps the open device";
}

/// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_Name(name) {
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    if (const char* old = std::getenv(name)) m_Old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // A variable that was set to an empty string is put back as empty; one that did not exist is
    // removed again.
    if (m_Old) {
      setenv(m_Name, m_Old->c_str(), 1);
    } else {
      unsetenv(m_Name);
    }
  }

 private:
  // Only the pointer is kept, so the name has to outlive this object; the callers here pass
  // literals.
  const char* m_Name;
  std::optional<std::string> m_Old;
};

// SDL's disk driver writes what the mixer produces to a file: the sound a player would hear.
TEST(MixerAudioOutputTest, WritesClipsAtTheirVolumeInTheDeviceFormat) {
  // The process id keeps test processes that run side by side from writing to the same file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tm-mixer-out-" + std::to_string(getpid()) + ".raw");
  {
    // These are declared before the mixer, so they are set when it opens and restored only after
    // it has closed.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");  // faster than real time
    std::string why;
    auto mixer = MixerAudioBackend::Open(&why);
    if (!mixer) GTEST_SKIP() << "no disk audio driver: " << why;
    AudioBackend::Voice voice = mixer->CreateVoice();
    auto waitForEnd = [&] {
      for (int i = 0; i < 1000 && mixer->IsPlaying(voice); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_FALSE(mixer->IsPlaying(voice));
    };
    std::vector<int16_t> level(8820, 10000);  // 0.2 s, mono
    mixer->Play(voice, std::make_shared<AudioClip>("mono", level, 44100, 1), false, 0.5f);
    waitForEnd();
    // 4410 stereo frames at 22050 Hz last 0.2 s, which becomes 8820 frames at the device's 44100
    // Hz.
    std::vector<int16_t> stereo(2 * 4410, -8000);  // 0.2 s at half the device rate
    mixer->Play(voice, std::make_shared<AudioClip>("stereo", stereo, 22050, 2), false, 1.0f);
    waitForEnd();
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<int16_t> frames(bytes.size() / 2);  // interleaved left, right
  std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
  std::filesystem::remove(file);
  int halfVolume = 0, resampled = 0, unequal = 0;
  // Steps from one left and right pair to the next; the bound keeps frames[i + 1] inside the data.
  for (size_t i = 0; i + 1 < frames.size(); i += 2) {
    if (frames[i] != frames[i + 1]) ++unequal;
    // Matched exactly, 10000 times 0.5, since this clip is already at the device rate.
    if (frames[i] == 5000) ++halfVolume;
    if (std::abs(frames[i] + 8000) <= 40) ++resampled;  // the resampler is within 0.5%
  }
  EXPECT_EQ(halfVolume, 8820) << "every mono frame, on both channels, at half volume";
  EXPECT_NEAR(resampled, 8820, 50) << "0.2 s of the 22050 Hz clip";
  EXPECT_LE(unequal, 8) << "mono and equal stereo play the same on both sides";
}

// Several loud effects at once add up past full scale: the mix is held under its ceiling
// instead of being clipped, and a single sound keeps its level.
TEST(MixerAudioOutputTest, LoudSoundsTogetherAreLimitedNotClipped) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tm-mixer-limit-" + std::to_string(getpid()) + ".raw");
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
    std::string why;
    auto mixer = MixerAudioBackend::Open(&why);
    if (!mixer) GTEST_SKIP() << "no disk audio driver: " << why;
    std::vector<AudioBackend::Voice> voices;
    for (int i = 0; i < 4; ++i) voices.push_back(mixer->CreateVoice());
    // True while at least one voice plays, so the wait below lasts until the slowest has ended.
    const auto playing = [&] {
      for (AudioBackend::Voice v : voices)
        if (mixer->IsPlaying(v)) return true;
      return false;
    };
    auto waitForEnd = [&] {
      for (int i = 0; i < 1000 && playing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_FALSE(playing());
    };
    // Played to its end before the loud ones start, so its samples reach the file unmixed and can
    // be matched exactly.
    mixer->Play(voices[0], std::make_shared<AudioClip>("alone", std::vector<int16_t>(8820, 10000), 44100, 1), false,
                1.0f);
    waitForEnd();
    auto loud = std::make_shared<AudioClip>("loud", std::vector<int16_t>(8820, 20000), 44100, 1);
    // Four times 20000 is 80000, against a full scale of 32768.
    for (AudioBackend::Voice v : voices) mixer->Play(v, loud, false, 1.0f);  // 2.4 times full scale
    waitForEnd();
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<int16_t> frames(bytes.size() / 2);
  std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
  std::filesystem::remove(file);
  // These count single samples, not frames, so the expected figures are doubled: 8820 frames make
  // 17640 samples.
  int alone = 0, loud = 0, peak = 0;
  for (int16_t v : frames) {
    if (v == 10000) ++alone;
    // One loud clip alone gives 20000, so only samples where several are summed can pass 25000.
    // The check further down asks for 16000 of 17640, which leaves room for voices that do not
    // start together.
    if (v > 25000) ++loud;
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  EXPECT_EQ(alone, 2 * 8820) << "one sound plays at its own level, both sides";
  EXPECT_GT(loud, 2 * 8000) << "the sum stays loud";
  EXPECT_LT(peak, 32000) << "nothing reaches full scale";
}

// The unknown driver name makes the open fail, and Install must still hand back a usable backend
// that the engine then reports as its own.
TEST(AudioBackendInstallTest, FallsBackToSilenceWithOneLogLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  std::vector<std::string> lines;
  platform::Log::SetSink([&](platform::LogLevel, const std::string& line) { lines.push_back(line); });
  {
    // The engine lives inside the time the sink is set, so a line logged while it shuts down would
    // be counted too.
    platform::Engine engine;
    AudioBackend& backend = AudioBackend::Install(engine, true);
    EXPECT_STREQ(backend.Name(), "null");
    EXPECT_EQ(&AudioBackend::Of(engine), &backend);
  }
  // The sink writes into a local vector, so it has to be removed before the test returns.
  platform::Log::SetSink({});
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
