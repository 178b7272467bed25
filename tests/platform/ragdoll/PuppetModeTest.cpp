#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/PuppetTestScene.h"

namespace platform::testing {
namespace {

// A box falling onto the puppet's head from a little above it.
GameObject* DropBox(Scene& scene, int layer, const Vec3& at) {
  GameObject* box = nullptr;
  scene.Build([&] {
    box = scene.CreateObject("Box");
    box->SetLayer(layer);
    box->transform().SetPosition(at);
    box->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(0.3f));
    box->AddComponent<Rigidbody>()->SetMass(2.0f);
  });
  return box;
}

class PuppetKinematic : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::InitState(11);
    AddGround(engine.scene());
    p = AddPuppet(engine.scene(), Vec3(0.0f), 1.0f, NormalMode::Kinematic);
  }
  // Kinematic parts stand in the broadphase as one object; woken, each is there as itself.
  bool PartsStandAsOne() {
    Rigidbody* pelvis = p.puppet->muscle(RagdollPart::Pelvis)->gameObject().GetComponent<Rigidbody>();
    return BulletBody(*pelvis)->getBroadphaseHandle() == nullptr;
  }
  Engine engine;
  TestPuppet p;
};

TEST_F(PuppetKinematic, FollowsTheAnimationUntouchedAndIgnoresStaticGround) {
  RunFrames(engine, 120);
  EXPECT_TRUE(p.puppet->partsKinematic());
  EXPECT_TRUE(PartsStandAsOne());
  EXPECT_FALSE(p.puppet->mappedToSkeleton());
  for (int i = 0; i < kRagdollPartCount; ++i) EXPECT_LT(p.puppet->PartOffset(static_cast<RagdollPart>(i)), 1e-3f);
}

TEST_F(PuppetKinematic, UncountedLayerContactKeepsItKinematic) {
  const int uncounted = 12;
  DropBox(engine.scene(), uncounted, Vec3(0.0f, 1.6f, 0.0f));
  RunFrames(engine, 90);
  EXPECT_TRUE(p.puppet->partsKinematic());
  EXPECT_EQ(p.puppet->state(), PuppetState::Puppet);
}

TEST_F(PuppetKinematic, CountedLayerContactTurnsItActive) {
  DropBox(engine.scene(), kObstacleLayer, Vec3(0.0f, 1.6f, 0.0f));
  int frames = 0;
  while (p.puppet->partsKinematic() && frames < 90) {
    engine.Frame(kStep);
    ++frames;
  }
  EXPECT_FALSE(p.puppet->partsKinematic());
  EXPECT_FALSE(PartsStandAsOne()) << "the box hit the group and woke the parts";
  EXPECT_TRUE(p.puppet->mappedToSkeleton());
  EXPECT_EQ(p.puppet->normalMode(), NormalMode::Kinematic);  // the mode stays; the parts woke up
  // Balanced and left alone, it settles back to kinematic.
  RunFrames(engine, 240);
  EXPECT_TRUE(p.puppet->partsKinematic());
  EXPECT_TRUE(PartsStandAsOne());
}

TEST_F(PuppetKinematic, HitWakesItAndKnocksItOver) {
  RunFrames(engine, 10);
  Muscle* spine = p.puppet->muscle(RagdollPart::Spine);
  spine->Hit(1.0f, Vec3(0.0f, 0.0f, -60.0f), spine->transform().position());
  RunFrames(engine, 30);
  EXPECT_FALSE(p.puppet->partsKinematic());
  EXPECT_EQ(p.puppet->state(), PuppetState::Unpinned);
}

// The parts' mode frame by frame: when they woke, when they went back, and the events.
class PuppetKinematicCycle : public PuppetKinematic {
 protected:
  void SetUp() override {
    PuppetKinematic::SetUp();
    p.puppet->onLoseBalance().AddListener([this] { ++lost; });
    p.puppet->onGetUp().AddListener([this] { ++gotUp; });
    p.puppet->onRegainBalance().AddListener([this] { ++regained; });
    RunFrames(engine, 10);
  }
  void Step() {
    const bool before = p.puppet->partsKinematic();
    engine.Frame(kStep);
    ++frame;
    if (p.puppet->partsKinematic() != before) (before ? wakes : returns).push_back(frame);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  void Tap(float unpin = 0.05f) {
    Muscle* spine = p.puppet->muscle(RagdollPart::Spine);
    spine->Hit(unpin, Vec3(0.0f), spine->transform().position());
  }
  Vec3 Hips() { return p.root->transform().FindDeep("Hips")->position(); }

  int frame = 0;
  std::vector<int> wakes, returns;
  int lost = 0, gotUp = 0, regained = 0;
};

TEST_F(PuppetKinematicCycle, StaysActiveWhileHitAndReturnsOnceSettled) {
  const float delay = p.puppet->settings().kinematicReturnDelay;
  const int delayFrames = static_cast<int>(std::lround(delay * 60.0f));
  // Taps every half delay: never long enough without a counted contact to go back.
  int lastTap = 0;
  for (int i = 0; i < 8; ++i) {
    Tap();
    lastTap = frame;
    Run(delayFrames / 2);
  }
  EXPECT_EQ(wakes.size(), 1u);
  EXPECT_TRUE(returns.empty());
  EXPECT_FALSE(p.puppet->partsKinematic());
  Run(4 * delayFrames);
  ASSERT_EQ(returns.size(), 1u);
  EXPECT_GE(returns[0] - lastTap, delayFrames);
  EXPECT_LE(returns[0] - lastTap, delayFrames + 30);
  EXPECT_TRUE(p.puppet->partsKinematic());
  EXPECT_EQ(wakes.size(), 1u);
  EXPECT_EQ(lost + gotUp + regained, 0);
}

TEST_F(PuppetKinematicCycle, WokenSoonAfterReturningWaitsLongerBeforeTheNext) {
  const int delayFrames = static_cast<int>(std::lround(p.puppet->settings().kinematicReturnDelay * 60.0f));
  std::vector<int> gaps;  // frames from each tap to the return it was followed by
  for (int cycle = 0; cycle < 4; ++cycle) {
    Tap();
    const int tapped = frame;
    const size_t before = returns.size();
    while (returns.size() == before && frame - tapped < 10 * delayFrames) Step();
    ASSERT_GT(returns.size(), before) << "cycle " << cycle;
    gaps.push_back(returns.back() - tapped);
    Run(10);  // woken again a moment after going back
  }
  // Each quick re-wake doubles the wait, up to the cap: no flipping once a second.
  const float cap = p.puppet->settings().maxKinematicReturnBackoff;
  for (size_t i = 0; i < gaps.size(); ++i) {
    const float scale = std::min(std::pow(2.0f, static_cast<float>(i)), cap);
    EXPECT_GE(gaps[i], static_cast<int>(scale * static_cast<float>(delayFrames))) << "cycle " << i;
  }
  EXPECT_EQ(wakes.size(), 4u);
  // Left alone for longer than that, a new touch costs only the plain delay again.
  Run(static_cast<int>(cap) * delayFrames + 10);
  Tap();
  const int tapped = frame;
  Run(3 * delayFrames);
  ASSERT_EQ(returns.size(), 5u);
  EXPECT_LE(returns.back() - tapped, delayFrames + 30);
}

TEST_F(PuppetKinematicCycle, KnockedOverFiresEachEventOnceThenGoesBackKinematic) {
  Muscle* spine = p.puppet->muscle(RagdollPart::Spine);
  spine->Hit(1.0f, Vec3(0.0f, 0.0f, -60.0f), spine->transform().position());
  Run(600);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(gotUp, 1);
  EXPECT_EQ(regained, 1);
  EXPECT_EQ(p.puppet->state(), PuppetState::Puppet);
  EXPECT_EQ(wakes.size(), 1u);
  EXPECT_EQ(returns.size(), 1u);
  EXPECT_TRUE(p.puppet->partsKinematic());
}

TEST_F(PuppetKinematicCycle, SkeletonBlendsBackToTheAnimationWithoutAJump) {
  // Where the skeleton puts each part's far end: what a snap would move.
  auto ends = [&] {
    std::vector<Vec3> out;
    for (int i = 0; i < kRagdollPartCount; ++i) {
      const RagdollPartInfo& info = RagdollPartInfoOf(i);
      const Transform* bone = p.root->transform().FindDeep(HumanoidBoneName(info.bone));
      out.push_back(bone->position() + bone->rotation() * (info.center * 2.0f));
    }
    return out;
  };
  auto jump = [&](const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    float largest = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, glm::length(a[i] - b[i]));
    return largest;
  };
  // Soft drives and a run across the ground: the simulated body trails its pose the way a
  // racer's does.
  p.puppet->settings().pinStrength = 0.25f;
  p.puppet->settings().muscleStrength = 0.3f;
  const Vec3 speed(0.0f, 0.0f, 5.0f);
  auto run = [&] {
    p.root->transform().SetPosition(p.root->transform().position() + speed * kStep);
    Step();
  };
  for (int i = 0; i < 30; ++i) run();
  Tap();
  std::vector<Vec3> last = ends();
  std::vector<float> moved;  // per frame, less the run's own
  while (frame < 400) {
    run();
    for (Vec3& v : last) v += speed * kStep;
    moved.push_back(jump(ends(), last));
    last = ends();
  }
  ASSERT_EQ(returns.size(), 1u);
  // From the hand-back frame through the blend the skeleton moves no more than it did
  // while simulated; a snap to the animation would stand out.
  const auto back = moved.end() - (frame - returns[0]) - 1;
  const float simulated = *std::max_element(moved.begin() + 10, back);
  const float handBack = *std::max_element(back, back + 20);
  EXPECT_LT(handBack, simulated * 1.2f);
}

// A kinematic puppet, and beside it a second one in mode `slider` sliding sideways into it
// 2 mm a frame: how far the second has come when the first wakes (0: it never did).
float SlideUntilWoken(NormalMode slider, float minDepth) {
  Random::InitState(17);
  Engine engine;
  AddGround(engine.scene());
  TestPuppet a = AddPuppet(engine.scene(), Vec3(0.0f), 0.0f, NormalMode::Kinematic, "A");
  TestPuppet b = AddPuppet(engine.scene(), Vec3(0.8f, 0.0f, 0.0f), 0.0f, slider, "B");
  for (TestPuppet* p : {&a, &b}) p->puppet->settings().minPuppetContactDepth = minDepth;
  RunFrames(engine, 5);
  constexpr float kSlide = 0.002f;
  for (int f = 1; f <= 300; ++f) {
    b.root->transform().SetPosition(b.root->transform().position() - Vec3(kSlide, 0.0f, 0.0f));
    engine.Frame(kStep);
    if (!a.puppet->partsKinematic()) return kSlide * static_cast<float>(f);
  }
  return 0.0f;
}

TEST(PuppetKinematicNeighbours, OnlyASimulatedNeighbourWakesAKinematicPuppet) {
  // Two bodies on their animation pass through each other, however deep, whatever the setting.
  for (float depth : {0.0f, 0.1f}) EXPECT_EQ(SlideUntilWoken(NormalMode::Kinematic, depth), 0.0f) << depth;
  // A simulated one wakes it: at the first touch when any overlap counts, and otherwise
  // a little later, with the first blow that can cost balance.
  const float firstTouch = SlideUntilWoken(NormalMode::Active, 0.0f);
  ASSERT_GT(firstTouch, 0.0f);
  const float blow = SlideUntilWoken(NormalMode::Active, 0.1f);
  ASSERT_GT(blow, 0.0f);
  EXPECT_GT(blow, firstTouch);
}

TEST(PuppetKinematicNeighbours, LeaningOnANeighbourGoesBackOnceNoBlowComes) {
  Random::InitState(19);
  Engine engine;
  AddGround(engine.scene());
  TestPuppet a = AddPuppet(engine.scene(), Vec3(0.0f), 0.0f, NormalMode::Kinematic, "A");
  // Close enough that an arm rests on the neighbour's; too shallow an overlap to wake either.
  TestPuppet b = AddPuppet(engine.scene(), Vec3(0.63f, 0.0f, 0.0f), 0.0f, NormalMode::Kinematic, "B");
  RunFrames(engine, 10);
  ASSERT_TRUE(a.puppet->partsKinematic());
  ASSERT_TRUE(b.puppet->partsKinematic());
  Muscle* spine = a.puppet->muscle(RagdollPart::Spine);
  spine->Hit(0.05f, Vec3(0.0f), spine->transform().position());
  int awake = 0;
  for (int f = 0; f < 300; ++f) {
    engine.Frame(kStep);
    awake += a.puppet->partsKinematic() ? 0 : 1;
  }
  EXPECT_GT(awake, 0);
  // Still leaning on each other, but nothing hard enough to unpin: both back on the animation.
  EXPECT_TRUE(a.puppet->partsKinematic());
  EXPECT_TRUE(b.puppet->partsKinematic());
  EXPECT_EQ(a.puppet->state(), PuppetState::Puppet);
}

// A box thrown at the chest: only a counted layer's blow costs pin weight.
float LowestSpinePinAfterThrow(int boxLayer) {
  Random::InitState(13);
  Engine engine;
  AddGround(engine.scene());
  TestPuppet p = AddPuppet(engine.scene(), Vec3(0.0f));
  RunFrames(engine, 20);
  GameObject* box = DropBox(engine.scene(), boxLayer, Vec3(0.0f, 0.8f, -1.2f));
  box->GetComponent<Rigidbody>()->SetMass(6.0f);
  box->GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f, 1.0f, 8.0f));
  float lowest = 1.0f;
  for (int f = 0; f < 60; ++f) {
    engine.Frame(kStep);
    lowest = std::min(lowest, p.puppet->muscle(RagdollPart::Spine)->pinWeight());
  }
  return lowest;
}

TEST(PuppetCollisionLayers, OnlyCountedLayersUnpin) {
  EXPECT_LT(LowestSpinePinAfterThrow(kObstacleLayer), 0.9f);
  EXPECT_FLOAT_EQ(LowestSpinePinAfterThrow(12), 1.0f);
}

TEST(PuppetUnmapped, SimulatesButShowsTheAnimationUntilTouched) {
  Random::InitState(5);
  Engine engine;
  AddGround(engine.scene());
  TestPuppet p = AddPuppet(engine.scene(), Vec3(0.0f), 0.0f, NormalMode::Unmapped);
  RunFrames(engine, 60);
  EXPECT_FALSE(p.puppet->partsKinematic());
  EXPECT_FALSE(p.puppet->mappedToSkeleton());
  Muscle* spine = p.puppet->muscle(RagdollPart::Spine);
  spine->Hit(1.0f, Vec3(0.0f, 0.0f, 60.0f), spine->transform().position());
  RunFrames(engine, 30);
  EXPECT_TRUE(p.puppet->mappedToSkeleton());
  // The skeleton shows the fallen body: the hips bone sits on the pelvis part.
  Transform* hips = p.root->transform().FindDeep("Hips");
  EXPECT_LT(hips->position().y, 0.35f);
  EXPECT_NEAR(glm::length(hips->position() - p.puppet->muscle(RagdollPart::Pelvis)->transform().position()), 0.04f,
              0.01f);
}

}  // namespace
}  // namespace platform::testing
