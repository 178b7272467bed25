/*
 * Checks that drawing a settled scene makes no counted heap allocation and raises no GL errors. A
 * hidden window supplies the GL context, the GL renderer becomes the engine's Renderer service,
 * and the scene mixes boxes, a skinned character, text, a sprite, particles and UI. Warm-up frames
 * come first; counting is then switched on around Render alone.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/UIDrawList.h"
#include "platform/render/Window.h"
#include "support/CountingAllocator.h"

// Counts C++ heap allocations while counting is on (the whole test program shares these).
using tmtest::g_Allocations;

namespace {

using namespace platform;

TEST(RenderAllocationTest, SteadyFramesOfAFullSceneAllocateNothingAndRaiseNoGlErrors) {
  Window::UseOffscreenDriver();
  // Declared before the engine, so it is destroyed after it and the renderer's GL context outlives
  // the renderer.
  Window window;
  Window::Settings s;
  s.width = 135;
  s.height = 240;
  s.hidden = true;
  std::string error;
  ASSERT_TRUE(window.Open(s, error)) << error;
  Engine engine;
  Renderer& renderer = engine.SetService<Renderer>(std::make_unique<GLRenderer>(engine));
  Scene& scene = engine.scene();

  GameObject* cam = scene.CreateObject("Camera");
  cam->transform().SetLocalPositionAndRotation(Vec3(0, 3, -5), Euler(20, 0, 0));
  cam->AddComponent<Camera>();
  scene.CreateObject("Sun")->AddComponent<Light>();
  auto box = ProceduralMeshes::Box();
  auto mat = Material::Create(Vec4(1, 0.6f, 0.7f, 1));
  auto glass = Material::Create(Vec4(0.6f, 0.8f, 1, 0.5f));
  glass->SetTransparent(true);
  for (int i = 0; i < 20; ++i) {
    GameObject* b = scene.CreateObject("Box");
    // Integer division makes four rows of five: box 7 lands at x = 0, z = 1.5.
    b->transform().SetLocalPosition(Vec3(i % 5 - 2.0f, 0, i / 5 * 1.5f));
    MeshRenderer::Add(*b, box, i == 7 ? glass : mat);
  }
  GameObject* character = scene.CreateObject("Character");
  const HumanoidBones bones = BuildHumanoidSkeleton(scene, character->transform());
  auto* smr = character->AddComponent<SkinnedMeshRenderer>();
  smr->sharedMesh = ProceduralMeshes::CharacterBody();
  smr->SetBones(std::vector<Transform*>(bones.begin(), bones.end()));
  smr->SetSharedMaterials({mat, mat, mat, mat});
  GameObject* tag = scene.CreateObject("Tag");
  tag->transform().SetLocalPosition(Vec3(0, 1.6f, 0));
  tag->AddComponent<TextLabel>()->SetText("Bubbles");
  tag->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(std::make_shared<Texture>(8, 8));
  auto* fx = scene.CreateObject("Confetti")->AddComponent<ParticleSystem>();
  fx->settings.emissionRate = 100.0f;
  // Looping keeps particles coming; the 30 warm-up frames last half a second, enough for about 50
  // at this rate.
  fx->settings.loop = true;
  fx->Play();
  UIDrawList ui;

  const auto frame = [&] {
    bones[static_cast<size_t>(HumanoidBone::Head)]->SetLocalRotation(Euler(0, 10, 0));
    ui.Clear();
    ui.AddRect({10, 10, 50, 20}, Vec4(1.0f));
    renderer.SubmitUI(ui);
    engine.Frame(1.0f / 60.0f);
  };
  // Switched on before the warm-up, so that the overlay's own buffers have grown too before
  // counting starts.
  renderer.SetDebugOverlay(true);
  for (int i = 0; i < 30; ++i) frame();  // warm up: buffers reach their size

  g_Allocations = 0;
  tmtest::g_CountAllocations = true;
  for (int i = 0; i < 5; ++i) renderer.Render();
  // Counting stops before the checks, so that anything GoogleTest allocates is not blamed on the
  // renderer.
  tmtest::g_CountAllocations = false;
  EXPECT_EQ(g_Allocations.load(), 0) << "the render path allocated";
  // Guards against a hollow pass: a renderer that drew nothing would not allocate either.
  EXPECT_GT(renderer.stats().drawCalls, 4);
  EXPECT_EQ(renderer.stats().glErrors, 0);
}

}  // namespace
