#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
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
  Engine engine;
  TestPuppet p;
};

TEST_F(PuppetKinematic, FollowsTheAnimationUntouchedAndIgnoresStaticGround) {
  RunFrames(engine, 120);
  EXPECT_TRUE(p.puppet->partsKinematic());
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
  EXPECT_TRUE(p.puppet->mappedToSkeleton());
  EXPECT_EQ(p.puppet->normalMode(), NormalMode::Kinematic);  // the mode stays; the parts woke up
  // Balanced and left alone, it settles back to kinematic.
  RunFrames(engine, 240);
  EXPECT_TRUE(p.puppet->partsKinematic());
}

TEST_F(PuppetKinematic, HitWakesItAndKnocksItOver) {
  RunFrames(engine, 10);
  Muscle* spine = p.puppet->muscle(RagdollPart::Spine);
  spine->Hit(1.0f, Vec3(0.0f, 0.0f, -60.0f), spine->transform().position());
  RunFrames(engine, 30);
  EXPECT_FALSE(p.puppet->partsKinematic());
  EXPECT_EQ(p.puppet->state(), PuppetState::Unpinned);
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
