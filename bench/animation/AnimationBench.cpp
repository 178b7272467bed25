#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanoidClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"

using namespace platform;

// One frame of a stage's worth of characters (the roster holds 16), each running its own
// animator; with `fading`, every character is in the middle of a cross-fade.
static void BM_CharacterAnimatorsFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool fading = state.range(1) != 0;
  Engine engine;
  auto controller = HumanoidClips::CharacterController();
  std::vector<Animator*> animators;
  for (int i = 0; i < count; ++i) {
    GameObject* go = engine.scene().CreateObject("Character");
    BuildHumanoidSkeleton(engine.scene(), go->transform());
    auto* a = go->AddComponent<Animator>();
    a->SetController(controller);
    a->SetBool("IsRunning", true);
    animators.push_back(a);
  }
  for (int f = 0; f < 60; ++f) engine.Frame(1.0f / 60.0f);
  int frame = 0;
  for (auto _ : state) {
    if (fading && frame % 10 == 0) {
      // Toggle between run and idle so a 0.15–0.2 s fade is always under way.
      for (Animator* a : animators) a->SetBool("IsRunning", (frame / 10) % 2 == 0);
    }
    engine.Frame(1.0f / 60.0f);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CharacterAnimatorsFrame)->Args({16, 0})->Args({16, 1})->Args({64, 0})->Unit(benchmark::kMicrosecond);

static void BM_SampleRunPose(benchmark::State& state) {
  auto run = HumanoidClips::Run();
  HumanoidPose pose;
  float t = 0.0f;
  for (auto _ : state) {
    run->SampleHumanoid(t, pose);
    benchmark::DoNotOptimize(pose);
    t += 0.0167f;
    if (t > run->length()) t = 0.0f;
  }
}
BENCHMARK(BM_SampleRunPose);
