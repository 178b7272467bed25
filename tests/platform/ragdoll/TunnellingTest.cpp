// Fast bodies and thin geometry: a limb-sized part or a whole ragdoll shot at a 5 cm wall,
// or dropped from high up onto a 5 cm floor, ends on the side it came from.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ragdoll/Muscle.h"
#include "platform/ragdoll/PuppetTestScene.h"

namespace platform::testing {
namespace {

constexpr float kThin = 0.05f;

GameObject* Slab(Scene& scene, const Vec3& center, const Vec3& size) {
  GameObject* go = scene.CreateObject("Slab");
  go->SetLayer(kObstacleLayer);
  go->transform().SetPosition(center);
  go->AddComponent<BoxCollider>(Vec3(0.0f), size);
  return go;
}

struct Shot {
  float speed;  // m/s towards the wall
  float start;  // how far before the wall's face the limb's surface starts, m
  int axis;     // capsule axis: 0 across the motion, 2 along it
};

class LimbShot : public ::testing::TestWithParam<Shot> {};

// A forearm-sized capsule (4.5 cm radius) without gravity, flying at a 5 cm wall at z = 0.
TEST_P(LimbShot, StaysOnItsSideOfAThinWall) {
  const Shot shot = GetParam();
  Engine engine;
  Scene& scene = engine.scene();
  Slab(scene, Vec3(0.0f, 0.0f, kThin * 0.5f), Vec3(4.0f, 4.0f, kThin));
  GameObject* go = scene.CreateObject("Limb");
  const float radius = 0.045f, height = 0.3f;
  const float reach = shot.axis == 2 ? height * 0.5f : radius;
  go->transform().SetPosition(Vec3(0.0f, 0.0f, -reach - shot.start));
  auto* body = go->AddComponent<Rigidbody>();
  body->SetMass(0.4f);
  body->SetUseGravity(false);
  body->SetSleepingAllowed(false);
  body->SetContinuousCollision(true);
  go->AddComponent<CapsuleCollider>(Vec3(0.0f), radius, height, shot.axis);
  RunFrames(engine, 1);
  body->SetVelocity(Vec3(0.0f, 0.0f, shot.speed));
  for (int f = 0; f < 60; ++f) {
    engine.Frame(kStep);
    ASSERT_LT(go->transform().position().z, kThin * 0.5f) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, LimbShot,
                         ::testing::Values(Shot{3.0f, 0.01f, 0}, Shot{4.8f, 0.001f, 0}, Shot{5.3f, 0.005f, 0},
                                           Shot{6.0f, 0.002f, 0}, Shot{6.0f, 0.05f, 0}, Shot{9.0f, 0.03f, 0},
                                           Shot{12.0f, 0.01f, 0}, Shot{25.0f, 0.2f, 0}, Shot{50.0f, 0.3f, 0},
                                           Shot{12.0f, 0.02f, 2}, Shot{40.0f, 0.1f, 2}),
                         [](const auto& info) {
                           return "At" + std::to_string(static_cast<int>(info.param.speed)) + "ms_" +
                                  std::to_string(info.index);
                         });

float MinPart(const TestPuppet& p, int axis) {
  float m = 1e9f;
  for (int i = 0; i < kRagdollPartCount; ++i)
    m = std::min(m, p.puppet->muscle(static_cast<RagdollPart>(i))->transform().position()[axis]);
  return m;
}

float MaxPart(const TestPuppet& p, int axis) {
  float m = -1e9f;
  for (int i = 0; i < kRagdollPartCount; ++i)
    m = std::max(m, p.puppet->muscle(static_cast<RagdollPart>(i))->transform().position()[axis]);
  return m;
}

// Knocked loose and thrown: every part, limbs first, flies at the wall.
void Throw(TestPuppet& p, const Vec3& velocity) {
  for (int i = 0; i < kRagdollPartCount; ++i) {
    Muscle* m = p.puppet->muscle(static_cast<RagdollPart>(i));
    m->Hit(1.0f, Vec3(0.0f), m->transform().position());
    m->GetComponent<Rigidbody>()->SetVelocity(velocity);
  }
}

TEST(RagdollTunnelling, AThrownRagdollStaysInFrontOfAThinWall) {
  for (float speed : {8.0f, 15.0f, 25.0f}) {
    Engine engine;
    AddGround(engine.scene());
    Slab(engine.scene(), Vec3(0.0f, 1.5f, 1.0f + kThin * 0.5f), Vec3(6.0f, 3.0f, kThin));
    TestPuppet p = AddPuppet(engine.scene(), Vec3(0.0f), 1.0f);
    RunFrames(engine, 20);
    Throw(p, Vec3(0.0f, 0.5f, speed));
    for (int f = 0; f < 90; ++f) {
      engine.Frame(kStep);
      ASSERT_LT(MaxPart(p, 2), 1.0f + kThin * 0.5f) << speed << " m/s, frame " << f;
    }
  }
}

// Limbs caught under the landing trunk may be pressed into the slab for a step or two; the
// trunk never is, and every part ends up lying on top.
TEST(RagdollTunnelling, ARagdollDroppedFromHighUpLandsOnAThinFloor) {
  Engine engine;
  Slab(engine.scene(), Vec3(0.0f, -kThin * 0.5f, 0.0f), Vec3(20.0f, kThin, 20.0f));
  TestPuppet p = AddPuppet(engine.scene(), Vec3(0.0f, 30.0f, 0.0f));
  RunFrames(engine, 2);
  Throw(p, Vec3(0.0f, -10.0f, 0.0f));  // about 20 m/s at the floor
  float lowestTrunk = 1e9f;
  for (int f = 0; f < 240; ++f) {
    engine.Frame(kStep);
    for (RagdollPart part : {RagdollPart::Pelvis, RagdollPart::Spine, RagdollPart::Head})
      lowestTrunk = std::min(lowestTrunk, p.puppet->muscle(part)->transform().position().y);
  }
  EXPECT_GT(lowestTrunk, 0.0f);
  EXPECT_GT(MinPart(p, 1), 0.0f);
  EXPECT_LT(lowestTrunk, 0.5f);  // it did come down
}

}  // namespace
}  // namespace platform::testing
