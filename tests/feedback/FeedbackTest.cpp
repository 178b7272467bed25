/*
 * Checks the sound manager, the audio source pool and the nickname tags by running them in an
 * engine and stepping it frame by frame. Sixty steps stand for one second, so the frame counts are
 * the timings under test. The sound tests set sources up, call the manager or pool, and read
 * volumes back from the source, the mixer or the settings. The tag tests need a match scene first,
 * then the tag component listening to the director, and then a started stage, because the tags
 * appear with the stage's characters.
 */
#include <gtest/gtest.h>

#include "content/CharacterTemplates.h"
#include "feedback/AudioSourcesPool.h"
#include "feedback/NicknameTags.h"
#include "feedback/PlayerCountryAndNicknameIndicator.h"
#include "feedback/SoundManager.h"
#include "match/MatchFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"

namespace {

using platform::Vec3;

struct Sounds : tmtest::EngineFixture {
  game::SoundManager* sound = nullptr;

  // Makes a source with its own 20 s mono clip of zero samples (22050 per second), so playback
  // state and volume can be tested without audible output.
  platform::AudioSource* Source(bool loop) {
    auto clip = std::make_shared<platform::AudioClip>("tone", std::vector<int16_t>(22050 * 20, 0), 22050, 1);
    platform::AudioSource::Settings s;
    s.loop = loop;
    return scene().CreateObject("source")->AddComponent<platform::AudioSource>(clip, s);
  }
  void SetUp() override {
    sound = scene().CreateObject("Sound")->AddComponent<game::SoundManager>();
    sound->m_GameMusic = Source(true);
    sound->m_MainMenuMusic = Source(true);
    Step();
  }
};

// The volume falls from 1 to 0.5 over 3 s, so halfway through the fade it is 0.75. The next 120
// frames cover the remaining 90 and leave 30 to show that it holds at 0.5 and keeps playing.
TEST_F(Sounds, RaceMusicDropsToHalfAfterFiveSecondsAndFadesOutAtTheEnd) {
  sound->PlayGameMusic();
  platform::AudioSource* music = sound->m_GameMusic.Get();
  Step(5 * 60 + 90);  // 5 s wait, then half of the 3 s fade
  EXPECT_NEAR(music->volume(), 0.75f, 0.02f);
  Step(120);
  EXPECT_FLOAT_EQ(music->volume(), 0.5f);
  EXPECT_TRUE(music->IsPlaying());

  sound->StopGameMusic();
  // The fade-out takes 2 s from 0.5, which gives 0.25 after 60 frames. The 61 frames that follow
  // include one spare, so the source has both reached zero and stopped.
  Step(60);
  EXPECT_NEAR(music->volume(), 0.25f, 0.02f);
  Step(61);
  EXPECT_FLOAT_EQ(music->volume(), 0.0f);
  EXPECT_FALSE(music->IsPlaying());
}

TEST_F(Sounds, StoppingSilentMenuMusicStartsNoFade) {
  platform::AudioSource* menu = sound->m_MainMenuMusic.Get();
  menu->Stop();
  menu->SetVolume(0.8f);
  sound->StopMainMenuMusic();
  Step(30);
  EXPECT_FLOAT_EQ(menu->volume(), 0.8f);
}

TEST_F(Sounds, APoolPlaysTheFirstIdleCopy) {
  auto* pool = scene().CreateObject("pool")->AddComponent<game::AudioSourcesPool>();
  platform::AudioSource* copies[] = {Source(true), Source(true), Source(true)};
  for (auto* c : copies) pool->m_AudioSources.emplace_back(c);
  // With copy 0 busy the pool has to skip it and take copy 1. Copy 2 staying silent shows that one
  // call starts a single source.
  copies[0]->Play();
  pool->Play();
  EXPECT_TRUE(copies[1]->IsPlaying());
  EXPECT_FALSE(copies[2]->IsPlaying());
  copies[2]->Play();
  pool->Play();  // all busy: nothing changes
  for (auto* c : copies) EXPECT_TRUE(c->IsPlaying());
}

// The player's mix reaches the mixer, is stored at once and is what the next scene load reads.
TEST_F(Sounds, TheMixIsAppliedStoredAndReadBack) {
  // The cast is to a reference, so a different backend ends the test with an exception instead of
  // giving a null pointer.
  auto& mixer = dynamic_cast<platform::NullAudioBackend&>(platform::AudioBackend::Of(scene().engine()));
  platform::AudioSource* music = sound->m_GameMusic.Get();
  platform::AudioSource* click = Source(false);
  music->SetBus(platform::AudioBus::Music);
  music->SetVolume(0.5f);
  music->Play();
  click->Play();

  sound->SetMusicVolume(0.4f);
  sound->SetEffectsVolume(0.25f);
  // The mixed volume is the source's own volume times that of its bus: 0.5 * 0.4 = 0.2 for the
  // music. The click was left at full volume on the effects side, so it comes out at 0.25.
  EXPECT_FLOAT_EQ(mixer.MixedVolumeOf(music->voice()), 0.2f);
  EXPECT_FLOAT_EQ(mixer.MixedVolumeOf(click->voice()), 0.25f);
  sound->SetMusicMuted(true);
  EXPECT_EQ(mixer.MixedVolumeOf(music->voice()), 0.0f);
  EXPECT_FLOAT_EQ(sound->MusicVolume(), 0.4f) << "a mute keeps the volume";
  // 7 lies above the range and is clamped to 1, which is also the value the next manager reads.
  sound->SetEffectsVolume(7.0f);
  EXPECT_FLOAT_EQ(sound->EffectsVolume(), 1.0f);

  EXPECT_FLOAT_EQ(platform::Settings::GetFloat("music_volume"), 0.4f);
  EXPECT_EQ(platform::Settings::GetInt("music_muted"), 1);
  auto* next = scene().CreateObject("Next")->AddComponent<game::SoundManager>();
  EXPECT_FLOAT_EQ(next->MusicVolume(), 0.4f);
  EXPECT_TRUE(next->IsMusicMuted());
  EXPECT_FLOAT_EQ(next->EffectsVolume(), 1.0f);
  EXPECT_FALSE(next->IsEffectsMuted());
}

// Three of the four stored values are bad: 1.5 is above the range, "loud" is no number and 3 is no
// flag. Each gives one warning and the default. The valid 1 is still honoured, so one bad entry
// does not spoil the others.
TEST_F(Sounds, StoredMixValuesOutOfRangeOrOfAnotherKindReadAsTheDefaultWithAWarning) {
  std::vector<std::string> warnings;
  platform::Log::SetSink([&](platform::LogLevel level, const std::string& m) {
    if (level != platform::LogLevel::Info) warnings.push_back(m);
  });
  platform::Settings::SetFloat("music_volume", 1.5f);
  platform::Settings::SetString("effects_volume", "loud");
  platform::Settings::SetInt("music_muted", 3);
  platform::Settings::SetInt("effects_muted", 1);
  auto* next = scene().CreateObject("Next")->AddComponent<game::SoundManager>();
  // The sink refers to the local warnings list, so it is taken out before that list goes out of
  // scope.
  platform::Log::SetSink({});
  EXPECT_FLOAT_EQ(next->MusicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(next->EffectsVolume(), 1.0f);
  EXPECT_FALSE(next->IsMusicMuted());
  EXPECT_TRUE(next->IsEffectsMuted());
  EXPECT_EQ(warnings.size(), 3u);
}

struct Tags : tmtest::MatchFixture {
  game::NicknameTags* tags = nullptr;
  // Needs BuildScene first, since it dereferences gm, and has to run before StartStage so that the
  // tags are listening when the stage starts.
  void BuildTags() {
    tags = scene().CreateObject("Tags")->AddComponent<game::NicknameTags>();
    tags->m_CountryAndNicknameIndicatorPrefab = game::CharacterTemplates::NicknameTag();
    tags->Listen(*gm);
  }
};

TEST_F(Tags, TagsStayOpaqueForOneAndAHalfSecondsThenFadeAndGo) {
  BuildScene();
  BuildTags();
  StartStage(2);
  ASSERT_EQ(tags->m_PlayersNicknamesAndCountryIndicators.size(), 16u);
  platform::Ref<game::PlayerCountryAndNicknameIndicator> tag = tags->m_PlayersNicknamesAndCountryIndicators[0];
  // 89 frames are just under 1.5 s, the last moment at which full opacity can be expected.
  Step(89);
  EXPECT_FLOAT_EQ(tag->m_NicknameTxt->color.a, 1.0f);
  const int gone = StepUntil([&] { return !tag; }, 60);
  // 1.5 s, then the alpha falls by twice the frame time per frame: about 0.25 s.
  EXPECT_GE(gone, 14);
  EXPECT_LE(gone, 18);
  EXPECT_TRUE(tags->m_PlayersNicknamesAndCountryIndicators.empty());
}

TEST_F(Tags, TagsFaceTheCameraWithoutTilting) {
  BuildScene();
  BuildTags();
  auto* cam = scene().CreateObject("cam")->AddComponent<platform::Camera>();
  cam->transform().SetPosition(Vec3(0, 10, -10));
  gm->mainCamera = cam;
  StartStage(2);
  Step();
  for (auto& ref : tags->m_PlayersNicknamesAndCountryIndicators) {
    const platform::Transform& t = ref->transform();
    EXPECT_NEAR(glm::dot(t.up(), platform::kUp), 1.0f, 1e-5f);
    // The camera is 10 units up, so the height is dropped from the direction. Otherwise the
    // expected forward vector would point down and an upright tag would fail.
    Vec3 toTag = t.position() - cam->transform().position();
    toTag.y = 0;
    EXPECT_NEAR(glm::dot(t.forward(), glm::normalize(toTag)), 1.0f, 1e-4f);
    // The human's own tag stands low and a metre nearer the camera, clear of the runner ahead.
    const Vec3 feet = ref->m_TargetPlayer->skinRoot->position();
    // The shift towards the camera is horizontal too. For feet at the origin and the camera at (0,
    // 10, -10) the unit direction is (0, 0, -1), so the tag moves along -Z by m_TowardsCamera. For
    // bots that distance is 0 and the offset alone counts.
    Vec3 toCamera = cam->transform().position() - feet;
    toCamera.y = 0.0f;
    const Vec3 expected = feet + ref->m_Offset + glm::normalize(toCamera) * ref->m_TowardsCamera;
    EXPECT_NEAR(glm::distance(t.position(), expected), 0.0f, 1e-4f);
    if (ref->m_TargetPlayer->isPlayer) {
      EXPECT_EQ(ref->m_TowardsCamera, tags->m_HumanTagTowardsCamera);
      EXPECT_LT(ref->m_Offset.y, 1.0f);
    } else {
      EXPECT_EQ(ref->m_TowardsCamera, 0.0f);
    }
  }
}

}  // namespace
