/*
 * Times three costs of the engine core: a frame over many small components, a template
 * instantiated and destroyed, and a settings save to disk. The first two drive an Engine through
 * Frame with the fixed step kDt, and both take their load from the same three small component
 * types. The save benchmark needs no engine, only a SettingsStore in a folder of its own. Set-up
 * stays outside the timed loops, and the extra figures go out as counters once a loop has ended.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Template.h"

namespace {

using platform::Component;
using platform::GameObject;

constexpr float kDt = 1.0f / 60.0f;

// Three kinds of small per-frame work, so dispatch crosses types as a real scene does.
struct Spinner : Component {
  float angle = 0.0f;
  void Update() override { angle += 90.0f * kDt; }
};
struct Bobber : Component {
  float phase = 0.0f, height = 0.0f;
  void Update() override { phase += kDt; }
  // Works from the phase that Update advances, so this type ties the two passes together through
  // its own data.
  void LateUpdate() override { height = phase * 0.5f; }
};
struct Follower : Component {
  float x = 0.0f;
  void LateUpdate() override { x += 0.01f; }
};

void BM_FrameDispatch(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  platform::Random::InitState(1);
  platform::Engine engine;
  platform::Scene& scene = engine.scene();
  scene.Build([&] {
    for (int i = 0; i < objects; ++i) {
      GameObject* go = scene.CreateObject("Object");
      go->AddComponent<Spinner>();
      go->AddComponent<Bobber>();
      go->AddComponent<Follower>();
    }
  });
  engine.Frame(kDt);  // Start everything
  // Taken after the starting frame, so the first-frame work stays out of us_per_frame.
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) engine.Frame(kDt);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - begin;
  state.counters["us_per_frame"] = spent.count() / static_cast<double>(state.iterations());
  // Three components sit on each object, so 200 objects report 600 and 2000 report 6000.
  state.counters["components"] = objects * 3;
}
BENCHMARK(BM_FrameDispatch)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A 20-object template: a root with 19 descendants over two levels, components on each.
void BuildTwenty(GameObject& root) {
  platform::Scene& scene = root.scene();
  root.AddComponent<Spinner>();
  // 4 limbs, 4 x 3 = 12 parts and 3 extras make the 19 descendants; the extras carry no component.
  for (int i = 0; i < 4; ++i) {
    GameObject* limb = scene.CreateObject("Limb", &root.transform());
    limb->AddComponent<Bobber>();
    for (int j = 0; j < 3; ++j) {
      GameObject* part = scene.CreateObject("Part", &limb->transform());
      part->transform().SetLocalPosition(platform::Vec3(0.1f * j, 0.2f, 0.0f));
      part->AddComponent<Follower>();
    }
  }
  for (int i = 0; i < 3; ++i) scene.CreateObject("Extra", &root.transform());
}

void BM_InstantiateDestroy(benchmark::State& state) {
  platform::Engine engine;
  platform::Scene& scene = engine.scene();
  const platform::Template tpl{"Twenty", BuildTwenty};
  for (auto _ : state) {
    GameObject* go = scene.Instantiate(tpl, platform::Vec3(1, 0, 2), platform::IdentityQuat());
    benchmark::DoNotOptimize(go);
    scene.Destroy(go);
    engine.Frame(kDt);  // the end of the frame carries the destruction out
  }
  // Read after the last frame: a count that grew with the iterations would mean instances were
  // piling up.
  state.counters["objects"] = static_cast<double>(scene.ObjectCount());
}
BENCHMARK(BM_InstantiateDestroy)->Unit(benchmark::kMicrosecond);

// A payout's save as the game makes it, on a real disk: the time is what the caller waits
// (max_us the longest single save).
void BM_SettingsSave(benchmark::State& state) {
  namespace fs = std::filesystem;
  // The process id keeps runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("tm-bench-settings-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  double maxUs = 0.0;
  {
    // The inner scope ends the store's life before the folder is removed below.
    platform::SettingsStore store;
    store.Open(dir);
    store.SetString("nickname", "Tumblemate #4821");
    store.SetString("unlocked_skins", "0,1,4,7,9");
    store.SetInt("skin", 4);
    store.SetInt("PlayerCountry", 31);
    int coins = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      // Coins rise by 10 a pass, so every save has changed data; pass 200 stores 2000 coins, 20
      // trophys and 200 games.
      store.SetInt("coins", coins += 10);
      store.SetInt("trophys", coins / 100);
      store.SetInt("total_games", coins / 10);
      benchmark::DoNotOptimize(store.Save());
      maxUs =
          std::max(maxUs, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }  // waits for the writer, after the timed loop
  state.counters["max_us"] = maxUs;
  fs::remove_all(dir);
}
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
