#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/HumanoidBody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TextLabel.h"
#include "platform/render/Texture.h"
#include "platform/render/UIDrawList.h"
#include "platform/render/Window.h"
#include "support/HiddenWindow.h"

namespace {

using namespace platform;

constexpr int kWidth = 120, kHeight = 160;

// One frame of a small scene with everything the game draws in its kinds of pass: a ground
// taking a box's shadow, a skinned character, a world-space label, a render texture shown
// in the UI and UI text (the one-channel font atlas). On the desktop's core context or on an
// ES 3.0 one, the browser's feature set.
::testing::AssertionResult RenderShowcase(bool es, int shadowMapSize, Texture& out) {
  Window window;
  if (auto opened = support::OpenHiddenWindow(window, kWidth, kHeight, true, es); !opened) return opened;
  Engine engine;
  GLRenderer::Options options;
  options.shadowMapSize = shadowMapSize;
  options.msaaSamples = 1;
  auto gl = std::make_unique<GLRenderer>(engine, options);
  if (!gl->ok()) return ::testing::AssertionFailure() << "the renderer did not start";
  auto& renderer = engine.SetService<Renderer>(std::move(gl));
  Scene& scene = engine.scene();

  GameObject* camera = scene.CreateObject("Camera");
  camera->transform().SetLocalPositionAndRotation(Vec3(0, 3.5f, -6), Euler(25.0f, 0.0f, 0.0f));
  camera->AddComponent<Camera>();
  GameObject* sun = scene.CreateObject("Sun");
  sun->transform().SetLocalRotation(Euler(55.0f, -35.0f, 0.0f));
  sun->AddComponent<Light>();

  GameObject* ground = scene.CreateObject("Ground");
  MeshRenderer::Add(*ground, ProceduralMeshes::Plane(20.0f, 20.0f),
                    Material::Create(Vec4(0.8f, 0.8f, 0.75f, 1), "Ground"));
  GameObject* box = scene.CreateObject("Box");
  box->transform().SetLocalPosition(Vec3(1.5f, 0.75f, 0.5f));
  box->transform().SetLocalScale(Vec3(1.5f));
  MeshRenderer::Add(*box, ProceduralMeshes::Box(), Material::Create(Vec4(0.9f, 0.2f, 0.1f, 1), "Box"));
  GameObject* character = scene.CreateObject("Character");
  character->transform().SetLocalPosition(Vec3(-1.2f, 0.0f, 0.0f));
  HumanoidBody::Build(
      scene, character->transform(), ProceduralMeshes::CharacterBody(),
      {Material::Create(Vec4(0.2f, 0.5f, 0.95f, 1), "Body"), Material::Create(Vec4(0.1f, 0.2f, 0.6f, 1), "Limbs"),
       Material::Create(Vec4(0.1f, 0.1f, 0.1f, 1), "Visor"), Material::Create(Vec4(1, 1, 1, 1), "Eyes")});
  GameObject* label = scene.CreateObject("Label");
  label->transform().SetLocalPosition(Vec3(-1.2f, 2.6f, 0.0f));
  label->transform().SetLocalRotation(Euler(25.0f, 0.0f, 0.0f));
  auto* text = label->AddComponent<TextLabel>();
  text->font = Font::Default();
  text->fontSize = 0.6f;
  text->SetText("Hi!");

  // A second camera into a render texture, shown in the UI beside a line of text.
  auto preview = std::make_shared<RenderTexture>(32, 32);
  GameObject* previewCamera = scene.CreateObject("PreviewCamera");
  previewCamera->transform().SetLocalPositionAndRotation(Vec3(1.5f, 1.0f, -3.0f), IdentityQuat());
  previewCamera->AddComponent<Camera>()->targetTexture = preview;
  UIDrawList ui;
  TextLayout layout;
  if (!Font::Default()) return ::testing::AssertionFailure() << "no font";
  // The shared atlas is uploaded into each of the contexts in turn.
  Font::Default()->atlas()->keepPixels = true;
  Font::Default()->Layout("PLAY 42", 22.0f, layout);
  ui.AddText(*Font::Default(), layout, Vec2(6, 6), Vec4(1, 1, 0.2f, 1));
  ui.AddRenderTexture({kWidth - 40.0f, kHeight - 40.0f, 36, 36}, *preview);

  for (int i = 0; i < 3; ++i) {
    renderer.SubmitUI(ui);
    engine.Frame(1.0f / 60.0f);
  }
  if (!renderer.ReadScreen(out)) return ::testing::AssertionFailure() << "nothing to read";
  if (renderer.stats().glErrors != 0) return ::testing::AssertionFailure() << renderer.stats().glErrors << " GL errors";
  return ::testing::AssertionSuccess();
}

struct Difference {
  float mean = 0.0f;     // mean absolute difference per channel
  float changed = 0.0f;  // share of pixels differing by more than 0.1 in a channel
  float darker = 0.0f;   // share of pixels of `a` darker than `b` by more than 0.1
};

Difference Compare(const Texture& a, const Texture& b) {
  Difference d;
  const int n = a.width() * a.height();
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Vec4 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      float most = 0.0f;
      for (int c = 0; c < 3; ++c) {
        d.mean += std::abs(p[c] - q[c]) / (3.0f * static_cast<float>(n));
        most = std::max(most, std::abs(p[c] - q[c]));
      }
      if (most > 0.1f) d.changed += 1.0f / static_cast<float>(n);
      if (p.r + p.g + p.b < q.r + q.g + q.b - 0.3f) d.darker += 1.0f / static_cast<float>(n);
    }
  return d;
}

TEST(EsContextTest, TheBrowsersFeatureSetDrawsWhatTheDesktopDraws) {
  Texture core(1, 1), es(1, 1), esUnshadowed(1, 1);
  ASSERT_TRUE(RenderShowcase(false, 1024, core));
  ASSERT_TRUE(RenderShowcase(true, 1024, es));
  ASSERT_TRUE(RenderShowcase(true, 0, esUnshadowed));
  // TM_DUMP=FOLDER writes the three pictures there, for a look.
  if (const char* dump = std::getenv("TM_DUMP")) {
    core.WritePNG(std::string(dump) + "/core.png");
    es.WritePNG(std::string(dump) + "/es.png");
    esUnshadowed.WritePNG(std::string(dump) + "/es-noshadow.png");
  }
  ASSERT_EQ(es.width(), core.width());
  ASSERT_EQ(es.height(), core.height());

  const Difference same = Compare(es, core);
  EXPECT_LT(same.mean, 0.01f);
  EXPECT_LT(same.changed, 0.01f);
  // Shadows fall, and only where something stands between the sun and the ground: not the
  // whole view in shadow (high precision for the depth comparison).
  const Difference shadows = Compare(es, esUnshadowed);
  EXPECT_GT(shadows.darker, 0.006f);
  EXPECT_LT(shadows.darker, 0.3f);
  // The text and the preview are there: yellow glyphs top left, the red box in the preview.
  int yellow = 0;
  for (int y = 4; y < 34; ++y)
    for (int x = 4; x < 90; ++x) {
      const Vec4 p = es.GetPixel(x, y);
      yellow += p.r > 0.8f && p.g > 0.8f && p.b < 0.5f;
    }
  EXPECT_GT(yellow, 30);
  const Vec4 preview = es.GetPixel(kWidth - 22, kHeight - 22);
  EXPECT_GT(preview.r, preview.b + 0.3f);
}

}  // namespace
