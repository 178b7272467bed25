// Step cost of a course-sized world: 300 static boxes and 64 dynamic capsules that keep
// moving (sleeping off), plus the same with movement controllers driving the capsules.
#include <benchmark/benchmark.h>

#include "platform/character/CharacterInput.h"
#include "platform/character/CharacterMovementController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Steers in a slow circle and jumps now and then.
class CircleInput : public Component, public CharacterInput {
 public:
  float phase = 0.0f;
  int frame = 0;
  float Horizontal() override { return std::sin(phase + 0.01f * frame); }
  float Vertical() override { return std::cos(phase + 0.01f * frame++); }
  bool ConsumeJump() override { return frame % 97 == 0; }
};

void BuildCourse(Scene& scene) {
  // A 20 x 15 field of floor tiles at slightly different heights, like a hexagon floor.
  for (int i = 0; i < 300; ++i) {
    GameObject* go = scene.CreateObject("tile");
    go->transform().SetPosition({(i % 20) * 2.0f - 19.0f, Random::Range(-0.1f, 0.1f), (i / 20) * 2.0f - 14.0f});
    go->AddComponent<BoxCollider>(Vec3(0.0f), Vec3(1.9f, 0.5f, 1.9f));
  }
}

void BM_StaticBoxesDynamicCapsules(benchmark::State& state) {
  Random::InitState(1);
  Engine engine;
  engine.Service<PhysicsWorld>();
  BuildCourse(engine.scene());
  for (int i = 0; i < 64; ++i) {
    GameObject* go = engine.scene().CreateObject("capsule");
    go->transform().SetPosition({(i % 8) * 2.0f - 7.0f, 1.0f + (i / 8) * 0.8f, (i / 8) * 2.0f - 7.0f});
    auto* body = go->AddComponent<Rigidbody>();
    body->SetSleepingAllowed(false);
    body->SetVelocity({Random::Range(-2.0f, 2.0f), 0.0f, Random::Range(-2.0f, 2.0f)});
    go->AddComponent<CapsuleCollider>(Vec3(0, state.range(0) ? 0.6f : 0.0f, 0), 0.3f, 1.2f, 1);
  }
  for (int i = 0; i < 60; ++i) engine.Frame(kDt);
  for (auto _ : state) engine.Frame(kDt);
  state.SetLabel(state.range(0) ? "capsule centre offset (feet origin)" : "capsule at the origin");
}
// Arg: 1 when the capsule sits above the object's origin, as on a character.
BENCHMARK(BM_StaticBoxesDynamicCapsules)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ControllersOnCourse(benchmark::State& state) {
  Random::InitState(1);
  Engine engine;
  engine.Service<PhysicsWorld>();
  BuildCourse(engine.scene());
  for (int i = 0; i < 64; ++i) {
    GameObject* go = engine.scene().CreateObject("character");
    go->transform().SetPosition({(i % 8) * 2.0f - 7.0f, 0.3f, (i / 8) * 2.0f - 7.0f});
    go->AddComponent<CircleInput>()->phase = static_cast<float>(i);
    go->AddComponent<CharacterMovementController>();
  }
  for (int i = 0; i < 60; ++i) engine.Frame(kDt);
  for (auto _ : state) engine.Frame(kDt);
  state.SetLabel("64 controllers, one 60 Hz frame per iteration");
}
BENCHMARK(BM_ControllersOnCourse)->Unit(benchmark::kMicrosecond);

}  // namespace
