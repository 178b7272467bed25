/*
 * Measures how long a whole frame takes, from posing the characters to the buffer swap, on a fixed
 * scene drawn without a visible window. The scene object opens its window first, then makes the
 * engine and the renderer, and only then fills the scene, since each step needs the one before.
 * Every iteration changes the bone rotations, runs one engine frame, waits for GL to finish and
 * swaps. Counters taken from the renderer after the loop are reported beside the time.
 */
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/HumanoidBody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Window.h"

namespace {

using namespace platform;

// 16 skinned characters in four looks on a field of 200 hexagon tiles and 100 boxes, seen
// from behind and above like a race, with the sun's shadow map on.
struct RaceScene {
  // Declared before the engine so that it is destroyed after it: the renderer inside the engine
  // still has its GL context while it is torn down.
  Window window;
  std::unique_ptr<Engine> engine;
  // Borrowed from the engine, which owns the renderer; valid only while the engine lives.
  Renderer* renderer = nullptr;
  std::vector<HumanoidBones> characters;
  // Set at the end of Build, and used with the next count for the draw call budget.
  int distinctMaterials = 0;
  int skinnedRenderers = 0;

  // Returns false only when the window can't be opened; engine and renderer then stay null, so the
  // caller must not run a frame.
  bool Open() {
    // Must come before the window opens, as llvmpipe reads it when it starts. The final 0 keeps a
    // value already set in the environment.
    setenv("LP_NUM_THREADS", "4", 0);
    Window::UseOffscreenDriver();
    Window::Settings s;
    s.hidden = true;
    // TM_QUALITY=0|1|2 picks the quality level (low, medium, high); without it, the level the
    // game starts at on this device (low on a software rasteriser).
    GLRenderer::Options options;
    const char* chosen = std::getenv("TM_QUALITY");
    // atoi turns text that is not a number into 0, which selects the low level.
    RenderQuality quality = chosen ? static_cast<RenderQuality>(std::atoi(chosen)) : kDefaultRenderQuality;
    ApplyRenderQuality(quality, s, options);
    // TM_SCREEN_SAMPLES overrides the level's multisampling alone.
    if (const char* m = std::getenv("TM_SCREEN_SAMPLES")) s.samples = std::atoi(m);
    std::string error;
    if (!window.Open(s, error)) return false;
    if (!chosen && window.softwareRendering()) {
      // Software rendering is known only once the window is open. The renderer options can still
      // be lowered, but the window already has its settings, so those go into a copy that is
      // dropped.
      Window::Settings opened = s;
      ApplyRenderQuality(kSoftwareRenderQuality, opened, options);
    }
    engine = std::make_unique<Engine>();
    renderer = &engine->SetService<Renderer>(std::make_unique<GLRenderer>(*engine, options));
    Build(engine->scene());
    return true;
  }

  void Build(Scene& scene) {
    // Counts by pointer, so a material shared by several objects counts once. The helper is called
    // 19 times in all: 2 for tiles, 3 for boxes, 1 for eyes, 12 for looks and 1 for gold.
    std::set<const Material*> materials;
    auto use = [&](const std::shared_ptr<Material>& m) {
      materials.insert(m.get());
      return m;
    };
    GameObject* cam = scene.CreateObject("Camera");
    cam->transform().SetLocalPositionAndRotation(Vec3(0, 6, -8), Euler(25, 0, 0));
    cam->AddComponent<Camera>();
    GameObject* sun = scene.CreateObject("Sun");
    sun->transform().SetLocalRotation(Euler(50, -30, 0));
    sun->AddComponent<Light>();

    auto hex = ProceduralMeshes::HexagonPrism(0.8f, 0.3f);
    auto box = ProceduralMeshes::Box();
    auto white = use(Material::Create(Vec4(1.0f))), green = use(Material::Create(Vec4(0.4f, 0.9f, 0.5f, 1)));
    for (int i = 0; i < 200; ++i) {
      GameObject* t = scene.CreateObject("Hexagon");
      // Ten columns 1.3 apart, with odd columns pushed half a row (0.7) along z so the hexagons
      // interlock. Tile 13 is column 3 of row 1: x = -2.6, z = 2 + 1.4 + 0.7 = 4.1.
      t->transform().SetLocalPosition(Vec3((i % 10 - 5) * 1.3f, 0, 2 + (i / 10) * 1.4f + (i % 2) * 0.7f));
      MeshRenderer::Add(*t, hex, i % 7 == 0 ? green : white);
    }
    const std::shared_ptr<Material> boxColors[3] = {use(Material::Create(Vec4(1, 0.5f, 0.4f, 1))),
                                                    use(Material::Create(Vec4(1, 0.8f, 0.4f, 1))),
                                                    use(Material::Create(Vec4(0.7f, 0.6f, 1, 1)))};
    for (int i = 0; i < 100; ++i) {
      GameObject* b = scene.CreateObject("Box");
      // Boxes line both sides in pairs that share a z. Box 7 lands at x = -8, y = 0.5 + 2 * 0.2 =
      // 0.9, z = 3 * 0.9 = 2.7.
      b->transform().SetLocalPosition(Vec3(i % 2 ? -8.0f : 8.0f, 0.5f + (i % 5) * 0.2f, (i / 2) * 0.9f));
      MeshRenderer::Add(*b, box, boxColors[i % 3]);
    }

    auto body = ProceduralMeshes::CharacterBody();
    auto crown = ProceduralMeshes::Crown();
    auto eyes = use(Material::Create(Vec4(0.1f, 0.1f, 0.2f, 1)));
    std::vector<std::shared_ptr<Material>> looks[4];
    for (int k = 0; k < 4; ++k) {
      const Vec4 c(0.3f + 0.2f * k, 0.8f - 0.15f * k, 0.5f, 1.0f);
      looks[k] = {use(Material::Create(c)), use(Material::Create(c * 0.8f)), use(Material::Create(Vec4(0.9f))), eyes};
    }
    auto gold = use(Material::Create(Vec4(1, 0.8f, 0.2f, 1)));
    for (int i = 0; i < 16; ++i) {
      GameObject* root = scene.CreateObject("Character");
      root->transform().SetLocalPositionAndRotation(Vec3((i % 4 - 1.5f) * 1.5f, 0.05f, 1.0f + (i / 4) * 2.0f),
                                                    Euler(0, 180, 0));
      const HumanoidBones bones = HumanoidBody::Build(scene, root->transform(), body, looks[i % 4]).bones;
      // Parented to the head bone, so the crown follows the head without being skinned itself.
      GameObject* acc = scene.CreateObject("Crown", bones[static_cast<size_t>(HumanoidBone::Head)]);
      MeshRenderer::Add(*acc, crown, gold);
      characters.push_back(bones);
      ++skinnedRenderers;
    }
    distinctMaterials = static_cast<int>(materials.size());
  }

  // A run-like swing of arms and legs, so bone matrices change every frame.
  void Animate(float t) {
    // Each character is one radian ahead of the one before, so the crowd is not in step. Rotations
    // are set outright, not added, so nothing drifts over a long run.
    for (size_t i = 0; i < characters.size(); ++i) {
      const float s = std::sin(t * 9.0f + static_cast<float>(i));
      const HumanoidBones& b = characters[i];
      b[static_cast<size_t>(HumanoidBone::LeftUpperArm)]->SetLocalRotation(Euler(50 * s, 0, -10));
      b[static_cast<size_t>(HumanoidBone::RightUpperArm)]->SetLocalRotation(Euler(-50 * s, 0, 10));
      b[static_cast<size_t>(HumanoidBone::LeftUpperLeg)]->SetLocalRotation(Euler(-40 * s, 0, 0));
      b[static_cast<size_t>(HumanoidBone::RightUpperLeg)]->SetLocalRotation(Euler(40 * s, 0, 0));
    }
  }
};

void BM_RaceFrame(benchmark::State& state) {
  // The library may call this function several times while it looks for an iteration count. The
  // statics build the scene once and also remember a failed opening.
  static RaceScene scene;
  static const bool opened = scene.Open();
  if (!opened) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  float t = 0.0f;
  double seconds = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene.Animate(t += 1.0f / 60.0f);
    scene.engine->Frame(1.0f / 60.0f);
    glFinish();  // llvmpipe renders on flush: count the drawing, not just the submission
    scene.window.Swap();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  const RenderStats& s = scene.renderer->stats();
  state.counters["ms_per_frame"] = frames ? seconds * 1000.0 / static_cast<double>(frames) : 0.0;
  state.counters["draw_calls"] = s.drawCalls;
  // Reported next to draw_calls for comparison, not enforced: one call per material, one per
  // character and 10 spare.
  state.counters["draw_call_budget"] = scene.distinctMaterials + scene.skinnedRenderers + 10;
  state.counters["render_cpu_ms"] = s.frameMs;
  state.counters["triangles"] = s.triangles;
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
