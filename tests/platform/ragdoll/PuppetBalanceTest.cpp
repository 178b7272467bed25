/*
 * Drives a physical puppet through hits, falls and recoveries, and checks its states, its events
 * and where its parts end up. A hit lowers the pin weights of muscles. A small one recovers, while
 * a hard one takes the puppet from Puppet to Unpinned, then GetUp and back to Puppet, with lose,
 * get-up and regain events on the way. Other tests disable, deactivate or destroy the character,
 * attach a movement controller, or compare the parts with the animated pose. Random is seeded
 * before each engine is built, and scenes get frames to settle before poses are measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/PuppetTestScene.h"

namespace platform::testing {
namespace {

class PuppetBalance : public ::testing::Test {
 protected:
  // Listeners are added before the settling frames, so an unwanted loss of balance while settling
  // would also show up in events.
  void SetUp() override {
    Random::InitState(7);
    AddGround(engine.scene());
    p = AddPuppet(engine.scene(), Vec3(0.0f));
    p.puppet->onLoseBalance().AddListener([this] { Record("lose"); });
    p.puppet->onGetUp().AddListener([this] { Record("getup"); });
    p.puppet->onRegainBalance().AddListener([this] { Record("regain"); });
    RunFrames(engine, 30);  // settle
  }
  void Record(const std::string& what) {
    // The state is read inside the callback, so "lose@1" proves that the state had already changed
    // when the event was raised.
    events.push_back(what + "@" + std::to_string(static_cast<int>(p.puppet->state())));
  }
  void HitPart(RagdollPart part, float unpin, const Vec3& force) {
    Muscle* m = p.puppet->muscle(part);
    // The force acts at the part's own position, and unpin is the pin weight to take away.
    m->Hit(unpin, force, m->transform().position());
  }
  Vec3 PartPosition(RagdollPart part) { return p.puppet->muscle(part)->transform().position(); }

  Engine engine;
  TestPuppet p;
  std::vector<std::string> events;
};

TEST_F(PuppetBalance, HardHitFlopsGetsUpAndRegainsWithEachEventOnceInOrder) {
  HitPart(RagdollPart::Spine, 1.0f, Vec3(0.0f, 0.0f, 60.0f));
  // Starts with the state straight after the hit, which is still Puppet: the fall is noticed in a
  // later frame. Only changes are appended, so the list shows the path and not the time spent in
  // each state.
  std::vector<PuppetState> seen{p.puppet->state()};
  for (int f = 0; f < 600; ++f) {
    engine.Frame(kStep);
    if (p.puppet->state() != seen.back()) seen.push_back(p.puppet->state());
  }
  EXPECT_EQ(seen, (std::vector<PuppetState>{PuppetState::Puppet, PuppetState::Unpinned, PuppetState::GetUp,
                                            PuppetState::Puppet}));
  // Each event sees the state it announces.
  EXPECT_EQ(events, (std::vector<std::string>{"lose@1", "getup@2", "regain@0"}));
  // Standing again where it fell, and the character root was moved there.
  const Vec3 pelvis = PartPosition(RagdollPart::Pelvis);
  EXPECT_GT(pelvis.z, 0.5f);
  EXPECT_NEAR(pelvis.y, 0.54f, 0.05f);
  EXPECT_GT(PartPosition(RagdollPart::Head).y, 1.0f);
  // The push moved the body along z, so the root can match the pelvis only if it was brought to
  // the place of the fall.
  EXPECT_NEAR(p.root->transform().position().z, pelvis.z, 0.1f);
}

TEST_F(PuppetBalance, SmallHitStumblesButKeepsBalance) {
  HitPart(RagdollPart::Spine, 0.3f, Vec3(0.0f, 0.0f, 20.0f));
  float largest = 0.0f;
  for (int f = 0; f < 180; ++f) {
    engine.Frame(kStep);
    // The peak is kept because the offset at the end must be small again. The same 0.05 serves as
    // a lower bound for the peak and an upper bound for the end.
    largest = std::max(largest, p.puppet->PartOffset(RagdollPart::Spine));
  }
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(p.puppet->state(), PuppetState::Puppet);
  EXPECT_GT(largest, 0.05f);  // it did stagger
  EXPECT_LT(p.puppet->PartOffset(RagdollPart::Spine), 0.05f);
  EXPECT_FLOAT_EQ(p.puppet->muscle(RagdollPart::Spine)->pinWeight(), 1.0f);  // pins came back
}

TEST_F(PuppetBalance, HitSpreadsTheUnpinToNeighboursAndLimb) {
  // With no force and no frame run, the weights can be read before any recovery. The hit part
  // loses 0.4 and its direct neighbour half of that, giving 0.6 and 0.8. The pelvis, two links
  // away, keeps 1.
  HitPart(RagdollPart::LeftLowerLeg, 0.4f, Vec3(0.0f));
  EXPECT_FLOAT_EQ(p.puppet->muscle(RagdollPart::LeftLowerLeg)->pinWeight(), 0.6f);
  EXPECT_FLOAT_EQ(p.puppet->muscle(RagdollPart::LeftUpperLeg)->pinWeight(), 0.8f);
  EXPECT_FLOAT_EQ(p.puppet->muscle(RagdollPart::Pelvis)->pinWeight(), 1.0f);
  EXPECT_FLOAT_EQ(p.puppet->muscle(RagdollPart::RightLowerLeg)->pinWeight(), 1.0f);

  // The pelvis is still at 1 after the first hit, so its 0.8 here comes from the spine hit alone.
  HitPart(RagdollPart::Spine, 0.4f, Vec3(0.0f));
  EXPECT_FLOAT_EQ(p.puppet->muscle(RagdollPart::Spine)->pinWeight(), 0.6f);
  EXPECT_FLOAT_EQ(p.puppet->muscle(RagdollPart::Pelvis)->pinWeight(), 0.8f);        // parent
  EXPECT_FLOAT_EQ(p.puppet->muscle(RagdollPart::Head)->pinWeight(), 0.8f);          // child
  EXPECT_FLOAT_EQ(p.puppet->muscle(RagdollPart::LeftUpperArm)->pinWeight(), 0.8f);  // child
  EXPECT_FLOAT_EQ(p.puppet->muscle(RagdollPart::LeftLowerArm)->pinWeight(), 1.0f);  // other limb
}

TEST_F(PuppetBalance, DisabledWhileTheCharacterMovesItStandsThereWhenEnabledAgain) {
  p.puppet->SetEnabled(false);
  RunFrames(engine, 10);
  // The character moves 3 units while the puppet is off. On enabling, the parts must be placed at
  // the new spot, because dragging them there would show up as a large offset or a fall.
  p.root->transform().SetPosition(Vec3(3.0f, 0.0f, 0.0f));
  p.puppet->SetEnabled(true);
  RunFrames(engine, 60);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(p.puppet->state(), PuppetState::Puppet);
  EXPECT_NEAR(PartPosition(RagdollPart::Pelvis).x, 3.0f, 0.05f);
}

TEST_F(PuppetBalance, BlockedGetUpRetriesThenPutsTheBodyBackOnItsFeet) {
  HitPart(RagdollPart::Spine, 1.0f, Vec3(0.0f, 0.0f, 60.0f));
  RunFrames(engine, 60);
  // The roof is placed from the fallen pelvis, so the rest makes sense only if the puppet is down
  // by now.
  ASSERT_EQ(p.puppet->state(), PuppetState::Unpinned);
  // A low roof over the body: it cannot stand up under it.
  const Vec3 pelvis = PartPosition(RagdollPart::Pelvis);
  GameObject* roof = engine.scene().CreateObject("Roof");
  // With a thickness of 0.3 the underside is at 0.6 - 0.15 = 0.45, below the 0.54 at which the
  // pelvis stands.
  roof->transform().SetPosition(Vec3(pelvis.x, 0.6f, pelvis.z));
  roof->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(3.0f, 0.3f, 3.0f));
  // Stops at the regain event or after 900 frames. The empty check has to come first, since back()
  // on an empty vector is undefined.
  for (int f = 0; f < 60 * 15 && (events.empty() || events.back() != "regain@0"); ++f) engine.Frame(kStep);
  // The retries raise get-up again but no further lose event, and the third attempt ends in regain
  // although the roof is still there.
  EXPECT_EQ(events, (std::vector<std::string>{"lose@1", "getup@2", "getup@2", "getup@2", "regain@0"}));
}

TEST_F(PuppetBalance, DestroyingTheCharacterMidFallTakesItsPartsAlong) {
  // References turn false once their target is destroyed, which a raw pointer could not show.
  const Ref<GameObject> rig = p.puppet->rigRoot();
  const Ref<Muscle> spine = p.puppet->muscle(RagdollPart::Spine);
  HitPart(RagdollPart::Spine, 1.0f, Vec3(0.0f, 0.0f, 60.0f));
  RunFrames(engine, 20);
  // Only the root is destroyed explicitly. The rig and its muscles must be gone after one more
  // frame.
  engine.scene().Destroy(p.root);
  RunFrames(engine, 1);
  EXPECT_FALSE(rig);
  EXPECT_FALSE(spine);
  // The world goes on without it.
  TestPuppet other = AddPuppet(engine.scene(), Vec3(3.0f, 0.0f, 0.0f));
  RunFrames(engine, 60);
  EXPECT_EQ(other.puppet->state(), PuppetState::Puppet);
}

TEST(PuppetLifecycle, RigBuiltForAnInactiveCharacterWaitsHiddenUntilItIsActivated) {
  Random::InitState(2);
  Engine engine;
  AddGround(engine.scene());
  TestPuppet p;
  engine.scene().Build([&] {
    p = AddPuppet(engine.scene(), Vec3(0.0f));
    p.root->SetActive(false);
    // Called by hand after the character was made inactive, so the muscles exist before the
    // character has ever been active in a frame.
    p.puppet->BuildRig();
  });
  RunFrames(engine, 60);
  // The same pointer is used after activation, so the test also relies on the waiting rig being
  // shown and not replaced by a new one.
  Muscle* pelvis = p.puppet->muscle(RagdollPart::Pelvis);
  EXPECT_FALSE(pelvis->gameObject().activeInHierarchy());
  // Moved while hidden: the rig has to appear at x = 2, not at the origin where it was built.
  p.root->transform().SetPosition(Vec3(2.0f, 0.0f, 0.0f));
  p.root->SetActive(true);
  RunFrames(engine, 30);
  EXPECT_TRUE(pelvis->gameObject().activeInHierarchy());
  EXPECT_EQ(p.puppet->state(), PuppetState::Puppet);
  EXPECT_NEAR(pelvis->transform().position().x, 2.0f, 0.05f);
  EXPECT_NEAR(pelvis->transform().position().y, 0.54f, 0.05f);
}

struct Fall {
  const char* name;
  Vec3 push;
};

// Inherits the fixture's setup, so each push starts from a newly settled puppet and an empty event
// list.
class PuppetGetUp : public PuppetBalance, public ::testing::WithParamInterface<Fall> {};

TEST_P(PuppetGetUp, GetsUpInTimeFacingAlongTheBody) {
  // An unpin of 1.5 is more than the full pin weight of 1, so the hit part has no pin left
  // whichever way it is pushed.
  HitPart(RagdollPart::Spine, 1.5f, GetParam().push);
  int frames = 0;
  // Waits for lose, get-up and regain, for at most 480 frames. The stricter limit of 300 is
  // checked afterwards, so a late recovery is reported differently from one that never came.
  while (frames < 60 * 8 && (events.size() < 3)) {
    engine.Frame(kStep);
    ++frames;
  }
  ASSERT_EQ(events.size(), 3u) << GetParam().name;
  EXPECT_LT(frames, 60 * 5) << GetParam().name;
  EXPECT_NEAR(PartPosition(RagdollPart::Pelvis).y, 0.54f, 0.06f);
  // From the belly it faces where the head lay, from the back where the feet lay: either way
  // along the line of the push.
  const Vec3 facing = p.root->transform().forward();
  const Vec3 line = glm::normalize(Vec3(GetParam().push.x, 0.0f, GetParam().push.z));
  // The absolute value accepts both facings, and 0.7 allows about 45 degrees to either side of the
  // line.
  EXPECT_GT(std::abs(glm::dot(facing, line)), 0.7f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Falls, PuppetGetUp,
                         ::testing::Values(Fall{"forward", Vec3(0, 0, 70)}, Fall{"backward", Vec3(0, 0, -70)},
                                           Fall{"sideways", Vec3(70, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PuppetController, StopsTheControllerWhileDownAndMovesItToTheBodyAtGetUp) {
  Random::InitState(9);
  Engine engine;
  AddGround(engine.scene());
  CharacterMovementController* controller = nullptr;
  TestPuppet p;
  engine.scene().Build([&] {
    p = AddPuppet(engine.scene(), Vec3(0.0f));
    controller = p.root->AddComponent<CharacterMovementController>();
    // Gives the puppet the controller that it must switch off when balance is lost and on again
    // when it is regained.
    p.puppet->SetMovementController(controller);
  });
  std::vector<bool> driving;
  // Samples the switch inside each event. The expected false, false, true means that driving has
  // already stopped when lose is raised, stays off at get-up and is back on by the time regain is
  // raised.
  p.puppet->onLoseBalance().AddListener([&] { driving.push_back(controller->drivingEnabled()); });
  Vec3 fallen(0.0f);
  p.puppet->onGetUp().AddListener([&] {
    driving.push_back(controller->drivingEnabled());
    // Keeps the pelvis position from the start of the get-up, as the reference for where the root
    // should stand afterwards.
    fallen = p.puppet->muscle(RagdollPart::Pelvis)->transform().position();
  });
  p.puppet->onRegainBalance().AddListener([&] { driving.push_back(controller->drivingEnabled()); });
  RunFrames(engine, 30);
  Muscle* spine = p.puppet->muscle(RagdollPart::Spine);
  spine->Hit(1.0f, Vec3(-60.0f, 0.0f, 0.0f), spine->transform().position());
  RunFrames(engine, 480);
  EXPECT_EQ(driving, (std::vector<bool>{false, false, true}));
  // The character (its capsule never hit the parts) now stands where the body fell.
  EXPECT_LT(fallen.x, -0.5f);
  EXPECT_NEAR(p.root->transform().position().x, fallen.x, 0.2f);
  EXPECT_NEAR(p.puppet->muscle(RagdollPart::Pelvis)->transform().position().x, fallen.x, 0.25f);
  EXPECT_EQ(p.puppet->state(), PuppetState::Puppet);
}

// Runs forward, steering hard left and right in turn.
class Zigzag : public Component, public CharacterInput {
 public:
  // Integer division changes the sign every 120 frames: frames 0 to 119 give -0.7, frames 120 to
  // 239 give 0.7.
  float Horizontal() override { return (Time::frameCount() / 120) % 2 ? 0.7f : -0.7f; }
  float Vertical() override { return 1.0f; }
  bool ConsumeJump() override { return false; }
};

TEST(PuppetController, RunsAndTurnsHardAtSpeedZoneSpeedWithoutFalling) {
  for (float speed : {6.0f, 12.0f}) {
    // Each speed gets its own seed, engine and puppet, so the second run takes nothing over from
    // the first.
    Random::InitState(9);
    Engine engine;
    AddGround(engine.scene(), 400.0f);
    TestPuppet p;
    engine.scene().Build([&] {
      p = AddPuppet(engine.scene(), Vec3(0.0f), 1.0f);
      p.root->AddComponent<Zigzag>();
      auto* controller = p.root->AddComponent<CharacterMovementController>();
      controller->SetSpeed(speed);
      p.puppet->SetMovementController(controller);
    });
    int falls = 0;
    p.puppet->onLoseBalance().AddListener([&] { ++falls; });
    RunFrames(engine, 600);
    EXPECT_EQ(falls, 0) << speed;
    // The run starts at the origin, so the length of the position is the distance covered: more
    // than 30 at speed 6 and more than 60 at speed 12. Without it, a puppet that stood still would
    // pass.
    EXPECT_GT(glm::length(p.root->transform().position()), speed * 5.0f) << speed;  // it did run
    EXPECT_LT(p.puppet->PartOffset(RagdollPart::Pelvis), 0.1f) << speed;
  }
}

// Rotation of part b relative to part a, which the muscles drive to the pose's.
Quat Relative(const TestPuppet& p, RagdollPart a, RagdollPart b) {
  // Multiplying by the inverse of a's rotation expresses b in a's frame, which cancels the way the
  // whole body is turned and leaves a value comparable with the pose's local rotations.
  return glm::inverse(p.puppet->muscle(a)->transform().rotation()) * p.puppet->muscle(b)->transform().rotation();
}

TEST(PuppetPose, TracksIdleAndRunPosesInPlace) {
  using B = HumanoidBone;
  for (float run : {0.0f, 1.0f}) {
    Random::InitState(3);
    Engine engine;
    AddGround(engine.scene());
    TestPuppet p = AddPuppet(engine.scene(), Vec3(0.0f), run);
    float sum = 0.0f, worst = 0.0f, hinge = 0.0f, cone = 0.0f;
    int samples = 0;
    for (int f = 0; f < 240; ++f) {
      engine.Frame(kStep);
      // The first 60 frames are left out as settling time, so 180 frames count, with one sample
      // per part in each.
      if (f < 60) continue;
      for (int i = 0; i < kRagdollPartCount; ++i) {
        const float off = p.puppet->PartOffset(static_cast<RagdollPart>(i));
        sum += off;
        worst = std::max(worst, off);
        ++samples;
      }
      const HumanoidPose& pose = p.pose->CurrentPose();
      auto local = [&](B bone) { return pose.localRotation[static_cast<size_t>(bone)]; };
      // Keeps the largest error of an elbow and a knee over all counted frames, so a single bad
      // frame is enough to fail.
      hinge = std::max(
          {hinge, Angle(Relative(p, RagdollPart::LeftUpperArm, RagdollPart::LeftLowerArm), local(B::LeftLowerArm)),
           Angle(Relative(p, RagdollPart::RightUpperLeg, RagdollPart::RightLowerLeg), local(B::RightLowerLeg))});
      // The pose has a Chest bone between the spine and the upper arm, so its rotation is combined
      // with the arm's before comparing with the arm part, which is measured directly against the
      // spine part.
      cone = std::max({cone, Angle(Relative(p, RagdollPart::Pelvis, RagdollPart::LeftUpperLeg), local(B::LeftUpperLeg)),
                       Angle(Relative(p, RagdollPart::Spine, RagdollPart::RightUpperArm),
                             local(B::Chest) * local(B::RightUpperArm))});
    }
    EXPECT_EQ(p.puppet->state(), PuppetState::Puppet) << run;
    // The average catches parts that lag all the time, and the worst value catches one part that
    // strays briefly.
    EXPECT_LT(sum / samples, 0.04f) << run;
    EXPECT_LT(worst, 0.15f) << run;
    EXPECT_LT(hinge, 4.0f) << run;  // elbows and knees bend the right way, and far enough
    EXPECT_LT(cone, 12.0f) << run;
  }
}

}  // namespace
}  // namespace platform::testing
