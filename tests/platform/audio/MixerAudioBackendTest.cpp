#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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

std::shared_ptr<const AudioClip> MakeClip(double seconds, int rate = 44100, int channels = 1) {
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate) * channels, 500);
  return std::make_shared<AudioClip>("tone", std::move(pcm), rate, channels);
}

class MixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    mixer = MixerAudioBackend::Open(&why);
    if (!mixer) GTEST_SKIP() << "no audio driver here: " << why;
  }
  std::unique_ptr<MixerAudioBackend> mixer;
};

TEST_F(MixerAudioBackendTest, EverySourceGetsItsOwnChannel) {
  auto loop = MakeClip(0.5);
  std::vector<AudioBackend::Voice> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(mixer->CreateVoice());
  EXPECT_GE(mixer->ChannelCount(), 40);
  for (AudioBackend::Voice v : voices) mixer->Play(v, loop, true, 0.5f);
  for (AudioBackend::Voice v : voices) EXPECT_TRUE(mixer->IsPlaying(v)) << "voice " << v;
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
    mixer->Play(b, MakeClip(0.3, 48000, 1), true, 1.0f);
    EXPECT_TRUE(mixer->IsPlaying(a));
    EXPECT_TRUE(mixer->IsPlaying(b));
    EXPECT_EQ(mixer->CachedClipCount(), 2);
  }
  mixer->EndFrame();
  EXPECT_EQ(mixer->CachedClipCount(), 2) << "still held by the voices playing them";
  mixer->DestroyVoice(a);
  mixer->DestroyVoice(b);
  mixer->EndFrame();
  EXPECT_EQ(mixer->CachedClipCount(), 0);
}

TEST_F(MixerAudioBackendTest, PausedVoicesHoldEvenWhenStartedDuringThePause) {
  AudioBackend::Voice v = mixer->CreateVoice();
  mixer->PauseAll(true);
  mixer->Play(v, MakeClip(0.01), false, 1.0f);
  // Ten clip lengths of real time: a running device would have finished it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(mixer->IsPlaying(v));
  mixer->Stop(v);
  mixer->PauseAll(false);
  EXPECT_FALSE(mixer->IsPlaying(v));
}

TEST_F(MixerAudioBackendTest, TheDeviceIsOpenedOnceAtATime) {
  std::string why;
  EXPECT_EQ(MixerAudioBackend::Open(&why), nullptr);
  EXPECT_FALSE(why.empty());
}

TEST(AudioBackendInstallTest, FallsBackToSilenceWithOneLogLine) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::vector<std::string> lines;
  platform::Log::SetSink([&](platform::LogLevel, const std::string& line) { lines.push_back(line); });
  {
    platform::Engine engine;
    AudioBackend& backend = AudioBackend::Install(engine, true);
    EXPECT_STREQ(backend.Name(), "null");
    EXPECT_EQ(&AudioBackend::Of(engine), &backend);
  }
  platform::Log::SetSink({});
  if (previous) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
