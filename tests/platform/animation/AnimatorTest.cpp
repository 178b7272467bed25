/*
 * Tests the Animator state machine together with the clips it plays. A small hand-built controller
 * makes transitions, blending and end events visible as one x coordinate, while the humanoid
 * controller is driven by its parameters on a real skeleton. Further tests compare the humanoid
 * clips with each other, nest one animator above another, and check exit times and skeletons that
 * appear late. Parameter changes show up in the state only after a frame has run, so tests set
 * values, step, and then look.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AnimationFixture.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanoidClips.h"
#include "platform/core/GameObject.h"

using namespace platform;

namespace {
// A clip that holds the root's local x at `x` (so blends are visible) and lasts `length`.
std::shared_ptr<AnimationClip> HoldX(const char* name, float x, float length, bool loop) {
  auto clip = std::make_shared<AnimationClip>(name);
  // The empty path addresses the animated object itself and not a child.
  clip->Track("").position.x = AnimationCurve::Constant(0, length, x);
  clip->SetLength(length);
  clip->SetLoop(loop);
  return clip;
}
}  // namespace

// The menu preview container: "GoDown" moves it down and up, each clip ending with an event.
class PreviewAnimatorTest : public AnimationFixture {
 protected:
  void SetUp() override {
    AnimationFixture::SetUp();
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("GoDown");
    auto up = HoldX("Up", 0.0f, 1.0f, true);
    // Does not loop, so the object rests at -1 after the clip ends and the end event at 0.5 fires
    // a single time.
    auto down = HoldX("Down", -1.0f, 0.5f, false);
    down->AddEvent(0.5f, "GoDownAnimationFinished");
    auto goUp = HoldX("GoUp", 2.0f, 0.5f, false);
    goUp->AddEvent(0.5f, "GoUpAnimationFinished");
    const int sUp = c->AddState("Up", up);
    const int sDown = c->AddState("GoDown", down);
    const int sGoUp = c->AddState("GoUp", goUp);
    // Without a blend the new state takes over in the frame that sees the parameter, which lets
    // the test expect exactly -1 after one step.
    c->AddTransition(sUp, sDown).If("GoDown").Duration(0.0f);
    c->AddTransition(sDown, sGoUp).IfNot("GoDown").Duration(0.2f);
    // There is no condition, just the exit time: 1.0 is the end of the clip, so GoUp plays through
    // once and returns to Up by itself.
    c->AddTransition(sGoUp, sUp).ExitTime(1.0f).Duration(0.0f);
    go = scene.CreateObject("PlayerContainer");
    animator = go->AddComponent<Animator>();
    animator->SetController(c);
    animator->BindEvent("GoDownAnimationFinished", [this](const AnimationEvent&) { log.push_back("down"); });
    animator->BindEvent("GoUpAnimationFinished", [this](const AnimationEvent&) { log.push_back("up"); });
  }
  float X() const { return go->transform().localPosition().x; }
  GameObject* go = nullptr;
  Animator* animator = nullptr;
};

TEST_F(PreviewAnimatorTest, ParametersChooseStatesAndEndEventsFireOnce) {
  Step(10);
  EXPECT_EQ(animator->CurrentStateName(), "Up");
  EXPECT_FALSE(animator->GetBool("GoDown"));
  animator->SetBool("GoDown", true);
  Step();
  EXPECT_EQ(animator->CurrentStateName(), "GoDown");
  EXPECT_FLOAT_EQ(X(), -1.0f) << "no blend time: the new state is sampled at once";
  // One second is twice the length of the clip, enough for a repeated event to show.
  Step(60);
  EXPECT_EQ(log, std::vector<std::string>({"down"})) << "stays down, the event does not repeat";
  EXPECT_EQ(animator->CurrentStateName(), "GoDown");

  animator->SetBool("GoDown", false);
  Step();
  EXPECT_TRUE(animator->IsInTransition());
  Step(6);  // 0.1 s into a 0.2 s fade: halfway between -1 and 2
  // The value is -1 + 0.5 × (2 - (-1)) = 0.5, a plain linear mix of both states.
  EXPECT_NEAR(X(), 0.5f, 0.01f);
  // Leaves time for the rest of the fade and the half-second GoUp clip, after which the exit time
  // leads back to Up.
  Step(40);
  EXPECT_EQ(log, std::vector<std::string>({"down", "up"}));
  EXPECT_EQ(animator->CurrentStateName(), "Up");
  EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(PreviewAnimatorTest, SpeedScalesPlaybackAndUnknownParametersAreIgnored) {
  animator->SetSpeed(3.0f);
  animator->SetBool("GoDown", true);
  // The first frame enters the state and the other ten advance it by 10 × 3/60 = 0.5 s, just
  // reaching the end event.
  Step(11);  // 10 frames after entering at 3x ≈ 0.5 s of clip time
  EXPECT_EQ(log, std::vector<std::string>({"down"}));
  animator->SetBool("NoSuchParameter", true);
  // The bool keeps its value when an integer is written to the same name, and an unknown name
  // reads as false.
  animator->SetInteger("GoDown", 4);  // wrong type: ignored
  EXPECT_TRUE(animator->GetBool("GoDown"));
  EXPECT_FALSE(animator->GetBool("NoSuchParameter"));
  animator->SetSpeed(-1.0f);
  // Negative speeds are clamped to 0, so playback pauses instead of running backwards.
  EXPECT_FLOAT_EQ(animator->speed(), 0.0f);
}

class CharacterAnimatorTest : public AnimationFixture {
 protected:
  void SetUp() override {
    AnimationFixture::SetUp();
    character = scene.CreateObject("Character");
    bones = BuildHumanoidSkeleton(scene, character->transform());
    animator = character->AddComponent<Animator>();
    animator->SetController(HumanoidClips::CharacterController());
  }
  GameObject* character = nullptr;
  HumanoidBones bones{};
  Animator* animator = nullptr;
};

// Each wait of 20 to 30 frames is long enough for the transition to finish before the state name
// is read. IsGrounded is not set at first, yet Idle and Run are reached, so the controller starts
// out grounded.
TEST_F(CharacterAnimatorTest, RunsJumpsFallsLandsAndDancesByParameters) {
  ASSERT_TRUE(animator->IsHumanoid());
  Step(5);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  animator->SetBool("IsRunning", true);
  Step(30);
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  animator->SetBool("IsGrounded", false);
  Step(30);
  EXPECT_EQ(animator->CurrentStateName(), "Jump");
  // No parameter changes here: Jump passes into Fall by itself while the character stays in the
  // air.
  Step(30);
  EXPECT_EQ(animator->CurrentStateName(), "Fall");
  animator->SetBool("IsGrounded", true);
  Step(20);
  // IsRunning is still true, so landing leads back to Run and not to Idle.
  EXPECT_EQ(animator->CurrentStateName(), "Run");

  animator->SetInteger("DanceIdx", 4);
  animator->SetBool("Dance", true);
  Step(30);
  EXPECT_EQ(animator->CurrentStateName(), "Dance4");
  // Changing the index while Dance stays true switches directly to the other dance.
  animator->SetInteger("DanceIdx", 6);
  Step(30);
  EXPECT_EQ(animator->CurrentStateName(), "Dance6");
  animator->SetBool("Dance", false);
  animator->SetBool("IsRunning", false);
  Step(30);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");

  animator->SetInteger("GetUp", 2);
  Step(30);
  EXPECT_EQ(animator->CurrentStateName(), "GetUpFromBack");
  // Two more seconds show that GetUpFromBack has no timed exit.
  Step(120);
  EXPECT_EQ(animator->CurrentStateName(), "GetUpFromBack") << "holds until GetUp is cleared";
  animator->SetInteger("GetUp", 0);
  Step(30);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(CharacterAnimatorTest, PoseIsExposedAndWrittenOntoTheBones) {
  animator->SetBool("IsRunning", true);
  Step(40);
  // The lookup goes by the base type PoseSource, so code that needs a pose can find the animator
  // without naming its class.
  const PoseSource* source = character->GetComponent<PoseSource>();
  ASSERT_EQ(source, animator);
  // Kept as a reference, so after later steps it shows the current pose and not a snapshot.
  const HumanoidPose& pose = source->CurrentPose();
  for (int i = 0; i < kHumanoidBoneCount; ++i)
    EXPECT_LT(Angle(bones[i]->localRotation(), pose.localRotation[i]), 1e-3f) << HumanoidBoneName(HumanoidBone(i));
  EXPECT_EQ(bones[0]->localPosition(), pose.hipsLocalPosition);

  // With bone writing off the pose still moves but the bones stay where they are.
  animator->SetWriteBones(false);
  // A copy of the rotation, taken so the later bone value can be compared with it.
  const Quat held = bones[int(HumanoidBone::LeftUpperLeg)]->localRotation();
  Step(9);
  // Nine frames are 0.15 s, in which the running leg swings by more than 5 degrees, so a pose that
  // stopped updating would be noticed.
  EXPECT_GT(Angle(pose.localRotation[int(HumanoidBone::LeftUpperLeg)], held), 5.0f);
  EXPECT_EQ(bones[int(HumanoidBone::LeftUpperLeg)]->localRotation(), held);
}

TEST(HumanoidClips, LoopsAreSeamlessAndEveryClipIsItsOwn) {
  std::vector<std::shared_ptr<AnimationClip>> clips = {HumanoidClips::Idle(), HumanoidClips::Run(),
                                                       HumanoidClips::Fall()};
  for (int i = 0; i < HumanoidClips::kDanceCount; ++i) clips.push_back(HumanoidClips::Dance(i));
  std::vector<HumanoidPose> samples;
  for (const auto& clip : clips) {
    ASSERT_TRUE(clip->loop()) << clip->name;
    HumanoidPose start, end, quarter;
    clip->SampleHumanoid(0.0f, start);
    clip->SampleHumanoid(clip->length(), end);
    // Despite the name, the sample lies at 0.3 of the clip.
    clip->SampleHumanoid(clip->length() * 0.3f, quarter);
    float moved = 0.0f;
    for (int b = 0; b < kHumanoidBoneCount; ++b) {
      // Equal poses at time 0 and at the full length mean that no bone jumps when the loop wraps.
      EXPECT_LT(Angle(start.localRotation[b], end.localRotation[b]), 0.01f) << clip->name << " bone " << b;
      moved += Angle(start.localRotation[b], quarter.localRotation[b]);
    }
    // Adds up the angles of all bones, so a clip passes through many small movements or a few
    // large ones, but not by standing still.
    EXPECT_GT(moved, 10.0f) << clip->name << " barely moves";
    // Samples are stored in the order of clips, which lets the comparison below name both clips by
    // index.
    samples.push_back(quarter);
  }
  // No two clips share a pose.
  for (size_t a = 0; a < samples.size(); ++a)
    for (size_t b = a + 1; b < samples.size(); ++b) {
      // Sums the difference over the bones, since two clips may well agree on some of them.
      float diff = 0.0f;
      for (int k = 0; k < kHumanoidBoneCount; ++k)
        diff += Angle(samples[a].localRotation[k], samples[b].localRotation[k]);
      EXPECT_GT(diff, 20.0f) << clips[a]->name << " vs " << clips[b]->name;
    }

  // The run swings the legs in opposite phase and bounces the hips.
  auto run = HumanoidClips::Run();
  HumanoidPose p;
  run->SampleHumanoid(run->length() * 0.25f, p);
  // The checks rely on angles reported from 0 to 360, where a pitch of -30 degrees reads as 330.
  // Above 180 therefore means a negative pitch.
  const float left = EulerAngles(p.localRotation[int(HumanoidBone::LeftUpperLeg)]).x;
  const float right = EulerAngles(p.localRotation[int(HumanoidBone::RightUpperLeg)]).x;
  EXPECT_GT(left, 180.0f) << "left leg forward (negative pitch)";
  EXPECT_LT(right, 180.0f) << "right leg back";
  // Starts outside the expected heights, so the first sample replaces both values. The 21 samples
  // cover the whole loop including its end.
  float lo = 10.0f, hi = -10.0f;
  for (int i = 0; i <= 20; ++i) {
    run->SampleHumanoid(run->length() * i / 20.0f, p);
    lo = std::min(lo, p.hipsLocalPosition.y);
    hi = std::max(hi, p.hipsLocalPosition.y);
  }
  EXPECT_GT(hi - lo, 0.04f);
}

TEST_F(CharacterAnimatorTest, AContainerAnimatorAboveLeavesTheCharactersBonesAlone) {
  GameObject* container = scene.CreateObject("PlayerContainer");
  // With false the character keeps its local transform and follows the container, rather than
  // holding its world position.
  character->transform().SetParent(&container->transform(), false);
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Bob", HoldX("Bob", 0.3f, 1.0f, true));
  auto* outer = container->AddComponent<Animator>();
  outer->SetController(c);
  // A skeleton exists below the container, but it belongs to the character's own animator. If the
  // outer one claimed it as well, both would write the same bones each frame.
  EXPECT_FALSE(outer->IsHumanoid());
  animator->SetBool("IsRunning", true);
  Step(40);
  EXPECT_FLOAT_EQ(container->transform().localPosition().x, 0.3f);
  const int leg = int(HumanoidBone::LeftUpperLeg);
  EXPECT_LT(Angle(bones[leg]->localRotation(), animator->CurrentPose().localRotation[leg]), 1e-3f);
  // Rules out that pose and bone agree merely because both are still unrotated.
  EXPECT_GT(Angle(bones[leg]->localRotation(), IdentityQuat()), 1.0f);
}

TEST(AnimatorExitTime, BelowOneOnALoopMeansThatPointOfEveryLoop) {
  Engine engine;
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Go");
  const int loop = c->AddState("Loop", HoldX("Loop", 0.0f, 1.0f, true));
  const int out = c->AddState("Out", HoldX("Out", 1.0f, 1.0f, true));
  // Both the condition and the exit time must hold. With 0.5 on a one-second loop the transition
  // can start at 0.5, 1.5, 2.5 and so on.
  c->AddTransition(loop, out).If("Go").ExitTime(0.5f).Duration(0.0f);
  auto* a = engine.scene().CreateObject("A")->AddComponent<Animator>();
  a->SetController(c);
  for (int i = 0; i < 72; ++i) engine.Frame(1.0f / 60.0f);  // 1.2 loops
  a->SetBool("Go", true);
  // 72 + 17 = 89 frames are 1.483 s, just short of 1.5; two more frames give 1.517 s and the
  // transition starts.
  for (int i = 0; i < 17; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(a->CurrentStateName(), "Loop") << "waits for the half of this loop";
  for (int i = 0; i < 2; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(a->CurrentStateName(), "Out");

  // A single long step that jumps over the point still counts.
  a->SetController(c);
  engine.Frame(0.3f);  // 0.3
  a->SetBool("Go", true);
  engine.Frame(0.1f);  // 0.4
  EXPECT_EQ(a->CurrentStateName(), "Loop");
  // Testing just the position at the end of the step, 0.05 into the next loop, would miss the exit
  // point, so the range passed by the step has to be checked.
  engine.Frame(0.65f);  // 1.05: passed 0.5 inside this step... and also reached frac < 0.5
  EXPECT_EQ(a->CurrentStateName(), "Out");
}

TEST(AnimatorBones, FindsASkeletonBuiltOrRebuiltAfterIt) {
  Engine engine;
  GameObject* character = engine.scene().CreateObject("Character");
  auto* a = character->AddComponent<Animator>();
  a->SetController(HumanoidClips::CharacterController());
  a->SetBool("IsRunning", true);
  // Without a skeleton the animator runs its states but is not humanoid yet.
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(a->IsHumanoid());
  GameObject* skin = engine.scene().CreateObject("Skin", &character->transform());
  HumanoidBones bones = BuildHumanoidSkeleton(engine.scene(), skin->transform());
  for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60.0f);
  // The skeleton was added below a child after the animator had already run, so the search for
  // bones cannot be limited to the animator's start.
  EXPECT_TRUE(a->IsHumanoid());
  const int leg = int(HumanoidBone::LeftUpperLeg);
  EXPECT_LT(Angle(bones[leg]->localRotation(), a->CurrentPose().localRotation[leg]), 1e-3f);

  engine.scene().Destroy(skin);
  engine.Frame(1.0f / 60.0f);
  GameObject* newSkin = engine.scene().CreateObject("Skin", &character->transform());
  // The old array points at bones of the destroyed skin, so it is filled again before use.
  bones = BuildHumanoidSkeleton(engine.scene(), newSkin->transform());
  // A single frame must be enough to drop the old bones, find the new ones and write the running
  // pose onto them.
  engine.Frame(1.0f / 60.0f);
  EXPECT_LT(Angle(bones[leg]->localRotation(), a->CurrentPose().localRotation[leg]), 1e-3f);
  EXPECT_GT(Angle(bones[leg]->localRotation(), IdentityQuat()), 1.0f);
}
