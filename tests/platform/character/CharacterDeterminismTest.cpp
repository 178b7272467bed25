/*
 * Plays the same short simulation twice and compares a hash of where everything ended up. Random
 * input steers the runners, the balls start at random places, and a kinematic deck moves between
 * them. Each run seeds the shared generator and builds its own engine, so the two runs should draw
 * the same numbers in the same order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

// Wanders on seeded random input and jumps now and then.
class WanderInput : public Component, public CharacterInput {
 public:
  float h = 0.0f, v = 1.0f;
  float Horizontal() override { return h; }
  float Vertical() override { return v; }
  // Draws a number on each call, so how often and in what order the runners are asked is part of
  // what must repeat. About one call in 50 gives a jump.
  bool ConsumeJump() override { return Random::Value() < 0.02f; }
  void Update() override {
    // A new heading comes about every 20 updates, and the range for v leans it forward.
    if (Random::Value() < 0.05f) {
      h = Random::Range(-1.0f, 1.0f);
      v = Random::Range(-0.2f, 1.0f);
    }
  }
};

// Characters, loose balls and a moving platform for 6 s; FNV-1a over the raw pose bits.
uint64_t RunRace() {
  // Comes before anything that draws, since the ball positions below use the same sequence as the
  // input.
  Random::InitState(99);
  Engine engine;
  Scene& scene = engine.scene();
  engine.Service<PhysicsWorld>();
  GameObject* ground = scene.CreateObject("ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(40, 1, 40));
  GameObject* deck = scene.CreateObject("deck");
  deck->transform().SetPosition({0, 0.25f, 4});
  deck->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(4, 0.5f, 2));
  deck->AddComponent<Rigidbody>()->SetIsKinematic(true);
  std::vector<Transform*> tracked;
  for (int i = 0; i < 6; ++i) {
    GameObject* go = scene.CreateObject("runner");
    go->transform().SetPosition({i * 1.0f - 2.5f, 0.01f, 0});
    go->AddComponent<WanderInput>();
    go->AddComponent<CharacterMovementController>();
    tracked.push_back(&go->transform());
  }
  for (int i = 0; i < 8; ++i) {
    GameObject* go = scene.CreateObject("ball");
    // Braces fix the order of evaluation from left to right, so x is always drawn before z.
    // Function arguments would not promise that.
    go->transform().SetPosition({Random::Range(-3.0f, 3.0f), 2.0f + i, Random::Range(2.0f, 8.0f)});
    go->AddComponent<Rigidbody>();
    go->AddComponent<SphereCollider>(Vec3(0.0f), 0.3f);
    tracked.push_back(&go->transform());
  }
  for (int f = 0; f < 360; ++f) {
    deck->transform().SetPosition({2.0f * std::sin(f / 60.0f), 0.25f, 4});
    engine.Frame(1.0f / 60.0f);
  }
  uint64_t h = 1469598103934665603ull;
  for (Transform* t : tracked) {
    const Vec3 p = t->position();
    const Quat q = t->rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
      uint32_t bits;
      // Comparing bits is stricter than comparing floats: 0.0 and -0.0 are equal as numbers but
      // hash differently.
      std::memcpy(&bits, &v, 4);
      h = (h ^ bits) * 1099511628211ull;
    }
  }
  return h;
}

TEST(CharacterDeterminismTest, SameRaceTwiceGivesTheSameBits) { EXPECT_EQ(RunRace(), RunRace()); }

}  // namespace
