/*
 * Runs audio sources on a fresh engine with fixed 1/60 s frames and checks when they count as
 * playing and when their voices are given up. The fixture puts each source on its own object and
 * reaches the engine's backend as the null one, whose voice counts and volumes the tests read.
 * Time is moved on by stepping frames, so the end of a clip is given as a frame number. Where
 * objects are destroyed, a frame is stepped before the result is looked at.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {

using platform::AudioClip;
using platform::AudioSource;

constexpr float kDt = 1.0f / 60.0f;

std::shared_ptr<const AudioClip> MakeClip(double seconds) {
  const int rate = 48000;  // not the mixer's rate: the clock must follow the clip's own
  // 0.25 s gives 12000 samples, due to end at frame 15. Read at 44100 Hz they would last about
  // 0.27 s and still be playing then.
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * rate), 1000);
  return std::make_shared<AudioClip>("test", std::move(pcm), rate, 1);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // Seeding before each test makes random draws repeat from run to run.
  void SetUp() override { platform::Random::InitState(1234); }

  AudioSource* MakeSource(double seconds, bool loop, bool playOnAwake = false) {
    platform::GameObject* go = engine.scene().CreateObject("sound");
    return go->AddComponent<AudioSource>(MakeClip(seconds), AudioSource::Settings{loop, 1.0f, playOnAwake});
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
  platform::NullAudioBackend& backend() {
    // A cast to a reference throws std::bad_cast if some other backend is installed, so a test
    // cannot go on with the wrong one.
    return dynamic_cast<platform::NullAudioBackend&>(platform::AudioBackend::Of(engine));
  }

  platform::Engine engine;
};

TEST_F(AudioSourceTest, PlayingStateFollowsClipLengthAndLoopFlag) {
  struct Case {
    double seconds;
    bool loop;
    int frames;
    bool playing;
  };
  // The cases sit on either side of the end: 29 frames are 0.483 s of a 0.5 s clip, 30 are all of
  // it. The last one loops for 10 s, twenty times its length.
  const Case cases[] = {
      {0.5, false, 29, true}, {0.5, false, 30, false}, {0.25, false, 15, false},
      {1.0, false, 59, true}, {0.5, true, 30, true},   {0.5, true, 600, true},
  };
  for (const Case& c : cases) {
    AudioSource* source = MakeSource(c.seconds, c.loop);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Step(c.frames);
    EXPECT_EQ(source->IsPlaying(), c.playing) << c.seconds << " s, loop " << c.loop << ", " << c.frames << " frames";
    // Each case removes its source and steps once, so the next one starts without it.
    engine.scene().Destroy(&source->gameObject());
    Step(1);
  }
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
  AudioSource* source = MakeSource(1.0, false);
  source->Play();
  Step(36);
  source->Play();
  Step(36);  // 1.2 s after the first play: only the restart keeps it going
  EXPECT_TRUE(source->IsPlaying());
  // 36 + 23 is 59 frames since the restart, one short of the clip's 60.
  Step(23);
  EXPECT_TRUE(source->IsPlaying());
  Step(1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsPlaybackUntilTheNextPlay) {
  // A looping clip has no end of its own, so silence here can only come from Stop.
  AudioSource* source = MakeSource(0.5, true);
  source->Play();
  Step(3);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  Step(3);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseAllHoldsTheClockAndTimeScaleDoesNot) {
  AudioSource* source = MakeSource(0.5, false);
  source->Play();
  Step(15);
  backend().PauseAll(true);
  // Ten seconds of frames, with only 0.25 s of the clip left to play.
  Step(600);
  EXPECT_TRUE(source->IsPlaying());
  backend().PauseAll(false);
  // The clip plays in real time, like on a sound card: a stopped game clock does not hold it.
  platform::Time::SetTimeScale(0.0f);
  // With the 15 frames before the pause this makes 29; the next one is the clip's 30th and last.
  Step(14);
  EXPECT_TRUE(source->IsPlaying());
  Step(1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ActivationDrivesPlayOnAwakeAndDeactivationStops) {
  AudioSource* music = MakeSource(2.0, true, true);
  EXPECT_TRUE(music->IsPlaying());
  music->gameObject().SetActive(false);
  EXPECT_FALSE(music->IsPlaying());
  music->Play();  // an inactive source stays silent
  EXPECT_FALSE(music->IsPlaying());
  music->gameObject().SetActive(true);
  EXPECT_TRUE(music->IsPlaying());

  AudioSource* click = MakeSource(0.1, false);
  EXPECT_FALSE(click->IsPlaying());
}

TEST_F(AudioSourceTest, VolumeReachesThePlayingVoiceClamped) {
  AudioSource* source = MakeSource(1.0, true);
  source->Play();
  source->SetVolume(0.25f);
  source->SetVolume(1.5f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  source->SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  source->SetVolume(0.4f);
  // The only voice in the backend is this source's.
  EXPECT_EQ(backend().VoicesInUse(), 1);
  EXPECT_FLOAT_EQ(backend().VolumeOf(0), 0.4f);
}

TEST_F(AudioSourceTest, DestroyedSourcesGiveTheirVoicesBack) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 3; ++i) {
    sources.push_back(MakeSource(1.0, true));
    sources.back()->Play();
  }
  EXPECT_EQ(backend().VoicesInUse(), 3);
  engine.scene().Destroy(&sources[0]->gameObject());
  engine.scene().Destroy(&sources[1]->gameObject());
  // One frame is run before counting, so destruction may be left to the end of a frame.
  Step(1);
  EXPECT_EQ(backend().VoicesInUse(), 1);
  EXPECT_TRUE(sources[2]->IsPlaying());
}

TEST_F(AudioSourceTest, APersistentSourcePlaysOnThroughASceneReload) {
  // The builder makes nothing, so a voice still in use after the load must belong to the object
  // that was kept.
  engine.SetSceneBuilder(0, [](platform::Scene&) {});
  AudioSource* victory = MakeSource(3.0, true);
  victory->gameObject().DontDestroyOnLoad();
  AudioSource* menu = MakeSource(3.0, true);
  victory->Play();
  menu->Play();
  engine.LoadScene(0);
  Step(2);
  EXPECT_TRUE(victory->IsPlaying());
  EXPECT_EQ(backend().VoicesInUse(), 1) << "the reloaded scene's sources are gone with their voices";
}

TEST_F(AudioSourceTest, ANewBackendStartsSilentAndStillTakesPlays) {
  AudioSource* source = MakeSource(1.0, true);
  source->Play();
  // The play belonged to the old backend and ends with it. The source itself lives on, and its
  // next Play has to reach the new backend.
  platform::AudioBackend::Install(engine, false);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
  AudioSource* source = MakeSource(1.0, true);
  source->Play();
  source->SetClip(MakeClip(0.1));
  EXPECT_FALSE(source->IsPlaying());
  // A null clip is allowed: Play then leaves the source silent.
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
