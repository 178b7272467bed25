#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/UIDrawList.h"
#include "platform/render/Window.h"
#include "support/HiddenWindow.h"

namespace {

using namespace platform;

using support::OpenHiddenWindow;

// The GL renderer as the engine's renderer; nullptr when it cannot start.
Renderer* InstallRenderer(Engine& engine, const GLRenderer::Options& options = {}) {
  auto gl = std::make_unique<GLRenderer>(engine, options);
  if (!gl->ok()) return nullptr;
  return &engine.SetService<Renderer>(std::move(gl));
}

// A camera at the origin looking down +Z, lit from behind it.
void AddCameraAndSun(Scene& scene) {
  scene.CreateObject("Camera")->AddComponent<Camera>();
  GameObject* sun = scene.CreateObject("Sun");
  sun->transform().SetLocalRotation(Euler(40.0f, 20.0f, 0.0f));
  sun->AddComponent<Light>();
}

// Real rendering through SDL's offscreen driver (EGL on llvmpipe): no display needed.
class OffscreenRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Window::UseOffscreenDriver();
    Window::Settings s;
    s.width = 96;
    s.height = 128;
    s.hidden = true;
    std::string error;
    ASSERT_TRUE(window.Open(s, error)) << error;
    engine = std::make_unique<Engine>();
    auto gl = std::make_unique<GLRenderer>(*engine);
    ASSERT_TRUE(gl->ok());
    renderer = &engine->SetService<Renderer>(std::move(gl));
  }

  Scene& scene() { return engine->scene(); }

  Camera* AddCamera(std::shared_ptr<RenderTexture> target) {
    GameObject* go = scene().CreateObject("Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->targetTexture = std::move(target);
    GameObject* sun = scene().CreateObject("Sun");
    sun->transform().SetLocalRotation(Euler(40.0f, 20.0f, 0.0f));  // from behind the camera
    sun->AddComponent<Light>();
    return cam;
  }

  MeshRenderer* Box(const Vec3& pos, float size, const std::shared_ptr<Material>& m) {
    GameObject* go = scene().CreateObject("Box");
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(Vec3(size));
    return MeshRenderer::Add(*go, m_Box, m);
  }

  std::shared_ptr<Mesh> m_Box = ProceduralMeshes::Box();

  Window window;
  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
};

TEST_F(OffscreenRenderTest, RendersSkyAndLitObjectsUprightAndUnmirroredIntoARenderTexture) {
  auto rt = std::make_shared<RenderTexture>(64, 64);
  AddCamera(rt);
  Box(Vec3(0, 0, 5), 1.5f, Material::Create(Vec4(0.9f, 0.15f, 0.1f, 1.0f), "Red"));
  Box(Vec3(2.2f, 0, 5), 0.8f, Material::Create(Vec4(0.1f, 0.8f, 0.2f, 1.0f), "Green"));  // to the right
  Box(Vec3(0, -2.0f, 5), 0.8f, Material::Create(Vec4(0.1f, 0.2f, 0.9f, 1.0f), "Blue"));  // below
  engine->Frame(1.0f / 60.0f);

  Texture image(1, 1);
  ASSERT_TRUE(image.ReadPixels(*rt));
  ASSERT_EQ(image.width(), 64);
  ASSERT_EQ(image.height(), 64);

  const Vec4 sky = image.GetPixel(32, 1);  // top row: the pale blue sky
  EXPECT_GT(sky.b, 0.85f);
  EXPECT_GE(sky.b, sky.r);
  EXPECT_GT(sky.r, 0.4f);
  const Vec4 centre = image.GetPixel(32, 32);  // the lit red box
  EXPECT_GT(centre.r, 0.55f);
  EXPECT_GT(centre.r, centre.g + 0.3f);
  EXPECT_GT(centre.r, centre.b + 0.3f);
  const Vec4 right = image.GetPixel(52, 32);
  EXPECT_GT(right.g, right.r + 0.2f) << "+X must appear on the right";
  const Vec4 below = image.GetPixel(32, 51);
  EXPECT_GT(below.b, below.r + 0.2f) << "the image must be stored top row first";

  const auto png = image.EncodeToPNG();
  const auto back = Texture::DecodeImage(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels(), image.pixels());
}

TEST_F(OffscreenRenderTest, BatchesByMaterialAndCullsWhatTheCameraCannotSee) {
  AddCamera(nullptr);
  auto a = Material::Create(Vec4(1, 0.5f, 0.5f, 1), "A"), b = Material::Create(Vec4(0.5f, 0.5f, 1, 1), "B");
  for (int i = 0; i < 60; ++i)
    Box(Vec3(static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) - 3.0f, 12), 0.4f, i % 2 ? a : b);
  Box(Vec3(0, 0, -10), 1.0f, a);  // behind the camera
  engine->Frame(1.0f / 60.0f);
  const RenderStats& s = renderer->stats();
  EXPECT_EQ(s.visibleRenderers, 60);
  EXPECT_GE(s.culledRenderers, 1);
  // Sky, one instanced draw per material, one shadow draw for the shared box mesh.
  EXPECT_LE(s.drawCalls, 4);
}

TEST_F(OffscreenRenderTest, UiListsDrawOverTheSceneByOrderAndShowRenderTextures) {
  auto rt = std::make_shared<RenderTexture>(16, 16);
  Camera* cam = AddCamera(rt);
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Vec4(0, 1, 0, 1);
  UIDrawList back, front;
  back.sortOrder = 1;
  front.sortOrder = 2;
  back.AddRect({0, 0, 40, 40}, Vec4(1, 0, 0, 1));
  front.AddRect({20, 20, 40, 40}, Vec4(0, 0, 1, 1));
  front.AddRenderTexture({60, 80, 30, 30}, *rt);
  engine->Frame(1.0f / 60.0f);  // renders the texture once so the UI can show it
  renderer->SubmitUI(front);    // submitted first, drawn last by its sort order
  renderer->SubmitUI(back);
  engine->Frame(1.0f / 60.0f);

  Texture screen(1, 1);
  ASSERT_TRUE(renderer->ReadScreen(screen));
  ASSERT_EQ(screen.width(), Screen::width());
  EXPECT_GT(screen.GetPixel(5, 5).r, 0.9f);
  EXPECT_GT(screen.GetPixel(30, 30).b, 0.9f);
  EXPECT_GT(screen.GetPixel(75, 95).g, 0.9f);
  // Nothing was submitted for the next frame: the lists are gone.
  engine->Frame(1.0f / 60.0f);
  ASSERT_TRUE(renderer->ReadScreen(screen));
  const Vec4 cleared = screen.GetPixel(5, 5);
  EXPECT_GT(cleared.g, 0.9f);
  EXPECT_GT(cleared.b, 0.9f);
}

TEST_F(OffscreenRenderTest, ADisabledCameraRendersOnceOnRequestForIcons) {
  auto rt = std::make_shared<RenderTexture>(32, 32);
  Camera* cam = AddCamera(rt);
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Vec4(1, 0, 1, 1);
  cam->SetEnabled(false);
  engine->Frame(1.0f / 60.0f);
  Texture icon(1, 1);
  EXPECT_FALSE(icon.ReadPixels(*rt)) << "a disabled camera does not render by itself";
  cam->Render();
  ASSERT_TRUE(icon.ReadPixels(*rt));
  EXPECT_EQ(icon.width(), 32);
  EXPECT_GT(icon.GetPixel(16, 16).r, 0.95f);
  EXPECT_LT(icon.GetPixel(16, 16).g, 0.05f);
}

TEST_F(OffscreenRenderTest, TheDebugOverlayShowsOverTheFrame) {
  AddCamera(nullptr);
  engine->Frame(1.0f / 60.0f);
  Texture plain(1, 1), withOverlay(1, 1);
  ASSERT_TRUE(renderer->ReadScreen(plain));
  renderer->SetDebugOverlay(true);
  engine->Frame(1.0f / 60.0f);
  ASSERT_TRUE(renderer->ReadScreen(withOverlay));
  // The overlay's dark panel sits in the top-left corner over the bright sky.
  EXPECT_GT(plain.GetPixel(12, 12).b, 0.8f);
  EXPECT_LT(withOverlay.GetPixel(12, 12).b, 0.5f);
  EXPECT_GT(renderer->stats().drawCalls, 0);
}

}  // namespace

TEST_F(OffscreenRenderTest, ATextureThatNeedNotKeepItsPixelsStillDrawsAfterFreeingThem) {
  auto rt = std::make_shared<RenderTexture>(32, 32);
  AddCamera(rt);
  auto green = std::make_shared<Texture>(4, 4, Vec4(0.1f, 0.9f, 0.2f, 1.0f));
  green->keepPixels = false;
  auto kept = std::make_shared<Texture>(4, 4, Vec4(1.0f));
  auto material = Material::Create(Vec4(1.0f), "Textured");
  material->SetMainTexture(green);
  Box(Vec3(0, 0, 3), 3.0f, material);
  auto other = Material::Create(Vec4(1.0f), "Kept");
  other->SetMainTexture(kept);
  Box(Vec3(0, 0, -3), 1.0f, other);  // behind the camera: never drawn, never uploaded
  engine->Frame(1.0f / 60.0f);
  engine->Frame(1.0f / 60.0f);  // drawn again from the GPU copy alone

  EXPECT_TRUE(green->pixels().empty());
  EXPECT_EQ(green->width(), 4);
  EXPECT_EQ(kept->pixels().size(), 4u * 4u * 4u);
  Texture image(1, 1);
  ASSERT_TRUE(image.ReadPixels(*rt));
  const Vec4 centre = image.GetPixel(16, 16);
  EXPECT_GT(centre.g, centre.r + 0.3f);
}

// A mesh that need not keep its arrays is still drawn (and culled by its bounds) from its
// GPU copy once they are freed; one that keeps them keeps them.
TEST_F(OffscreenRenderTest, AMeshThatNeedNotKeepItsArraysStillDrawsAfterFreeingThem) {
  auto rt = std::make_shared<RenderTexture>(32, 32);
  AddCamera(rt);
  auto scenery = ProceduralMeshes::Box();
  scenery->keepData = false;
  const size_t indices = scenery->indices().size();
  const Bounds bounds = scenery->bounds();
  GameObject* front = scene().CreateObject("Front");
  front->transform().SetLocalPosition(Vec3(0, 0, 3));
  front->transform().SetLocalScale(Vec3(3.0f));
  MeshRenderer::Add(*front, scenery, Material::Create(Vec4(0.1f, 0.9f, 0.2f, 1.0f), "Green"));
  Box(Vec3(2.5f, 0, 6), 1.0f, Material::Create(Vec4(1.0f), "Kept"));  // keeps its arrays
  engine->Frame(1.0f / 60.0f);
  EXPECT_TRUE(scenery->vertices().empty());
  EXPECT_TRUE(scenery->indices().empty());
  EXPECT_EQ(scenery->indexCount(), indices);
  EXPECT_EQ(scenery->bounds().extents, bounds.extents);
  EXPECT_FALSE(m_Box->vertices().empty());
  engine->Frame(1.0f / 60.0f);  // drawn again from the GPU copy alone

  Texture image(1, 1);
  ASSERT_TRUE(image.ReadPixels(*rt));
  const Vec4 centre = image.GetPixel(16, 16);
  EXPECT_GT(centre.g, centre.r + 0.3f);
  EXPECT_EQ(renderer->stats().glErrors, 0);
}

// A texture that can make its pixels again gives back its GPU copy while it is not drawn
// and is drawn the same when it shows again; one that cannot keeps its copy.
// The settings screen's quality reaches a running renderer: filter and scale change, shadows
// go off, and come back on only where the map was made at start-up.
TEST(RendererQuality, ARunningRendererTakesANewQualityAndKeepsDrawing) {
  Window window;
  ASSERT_TRUE(OpenHiddenWindow(window, 64, 96));
  for (RenderQuality start : {RenderQuality::Medium, RenderQuality::Low}) {
    Engine engine;
    Window::Settings unused;
    GLRenderer::Options options;
    ApplyRenderQuality(start, unused, options);
    Renderer* renderer = InstallRenderer(engine, options);
    ASSERT_NE(renderer, nullptr);
    AddCameraAndSun(engine.scene());
    const GLRenderer::Options& now = static_cast<GLRenderer*>(renderer)->options();
    ApplyRenderQuality(RenderQuality::Low, renderer);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(now.shadowMapSize, 0);
    EXPECT_EQ(now.shadowTaps, PartsOf(RenderQuality::Low).shadowTaps);
    EXPECT_EQ(now.renderScale, PartsOf(RenderQuality::Low).renderScale);
    ApplyRenderQuality(RenderQuality::High, renderer);
    engine.Frame(1.0f / 60.0f);
    // Shadows come back even after a start without them; the window has no multisampling of
    // its own, so the scene takes it in a target of its own.
    EXPECT_EQ(now.shadowMapSize, PartsOf(RenderQuality::High).shadowMapSize);
    EXPECT_EQ(now.renderScale, 1.0f);
    EXPECT_GT(static_cast<GLRenderer*>(renderer)->sceneSamples(), 1);
    ApplyRenderQuality(RenderQuality::Medium, renderer);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(static_cast<GLRenderer*>(renderer)->sceneSamples(), 1);
    EXPECT_EQ(renderer->stats().glErrors, 0);
  }
}

TEST(OffscreenUnusedTextureTest, AnUndrawnRemakeableTextureGivesBackItsGpuCopy) {
  Window window;
  ASSERT_TRUE(OpenHiddenWindow(window, 32, 32));
  Engine engine;
  GLRenderer::Options options;
  options.unusedTextureFrames = 4;
  Renderer* installed = InstallRenderer(engine, options);
  ASSERT_TRUE(installed);
  Renderer& renderer = *installed;

  Texture green(2, 2, Vec4(0.1f, 0.9f, 0.2f, 1.0f));
  const auto icon = Texture::DecodeImage(green.EncodeToPNG());
  ASSERT_TRUE(icon);
  icon->keepPixels = false;
  auto painted = std::make_shared<Texture>(2, 2);
  painted->keepPixels = false;
  painted->PaintLater([](Texture& t) { t.SetPixel(0, 0, Vec4(1.0f)); });
  auto plain = std::make_shared<Texture>(2, 2, Vec4(1.0f));  // nothing to make it from again
  plain->keepPixels = false;
  const auto frame = [&](bool shown) {
    UIDrawList list;
    if (shown) {
      list.AddRect({0, 0, 32, 32}, Vec4(1.0f), icon.get());
      list.AddRect({0, 0, 1, 1}, Vec4(1.0f), painted.get());
      list.AddRect({1, 0, 1, 1}, Vec4(1.0f), plain.get());
    }
    renderer.SubmitUI(list);
    engine.Frame(1.0f / 60.0f);
  };
  frame(true);
  ASSERT_NE(icon->gpu().ids[0], 0u);
  for (int i = 0; i < 10; ++i) frame(false);
  EXPECT_EQ(icon->gpu().ids[0], 0u) << "not drawn for 10 frames";
  EXPECT_EQ(painted->gpu().ids[0], 0u);
  EXPECT_NE(plain->gpu().ids[0], 0u) << "its pixels are gone: the GPU copy is all there is";

  frame(true);
  EXPECT_NE(icon->gpu().ids[0], 0u);
  Texture image(1, 1);
  ASSERT_TRUE(renderer.ReadScreen(image));
  const Vec4 centre = image.GetPixel(16, 16);
  EXPECT_GT(centre.g, centre.r + 0.3f) << "drawn from pixels made again";
  EXPECT_EQ(renderer.stats().glErrors, 0);
}

// A texture painted later is painted when first drawn, and only then.
TEST_F(OffscreenRenderTest, ATexturePaintedLaterIsPaintedWhenFirstDrawn) {
  auto rt = std::make_shared<RenderTexture>(32, 32);
  AddCamera(rt);
  int shownPaints = 0, hiddenPaints = 0;
  auto shown = std::make_shared<Texture>(4, 4);
  shown->keepPixels = false;
  shown->PaintLater([&shownPaints](Texture& t) {
    ++shownPaints;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) t.SetPixel(x, y, Vec4(0.1f, 0.9f, 0.2f, 1.0f));
  });
  auto hidden = std::make_shared<Texture>(4, 4);
  hidden->PaintLater([&hiddenPaints](Texture&) { ++hiddenPaints; });
  auto material = Material::Create(Vec4(1.0f), "Painted");
  material->SetMainTexture(shown);
  Box(Vec3(0, 0, 3), 3.0f, material);
  auto other = Material::Create(Vec4(1.0f), "Hidden");
  other->SetMainTexture(hidden);
  Box(Vec3(0, 0, -3), 1.0f, other);  // behind the camera
  engine->Frame(1.0f / 60.0f);
  engine->Frame(1.0f / 60.0f);

  EXPECT_EQ(shownPaints, 1);
  EXPECT_EQ(hiddenPaints, 0);
  Texture image(1, 1);
  ASSERT_TRUE(image.ReadPixels(*rt));
  const Vec4 centre = image.GetPixel(16, 16);
  EXPECT_GT(centre.g, centre.r + 0.3f) << "drawn with the painted pixels";
}

// A texture shown at a quarter of its size reads its CPU-made mipmap levels (the average
// of a fine checker); UI quads wholly off the screen are skipped, so their textures never
// reach the GPU, while a quad that reaches in is drawn.
TEST_F(OffscreenRenderTest, UiShowsMipmapsAndSkipsQuadsOffTheScreen) {
  auto checker = std::make_shared<Texture>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) checker->SetPixel(x, y, (x + y) % 2 ? Vec4(1, 0, 0, 1) : Vec4(0, 0, 1, 1));
  auto hidden = std::make_shared<Texture>(8, 8, Vec4(1.0f));
  auto edge = std::make_shared<Texture>(8, 8, Vec4(0, 1, 0, 1));
  for (auto* t : {checker.get(), hidden.get(), edge.get()}) t->keepPixels = false;
  UIDrawList list;
  list.AddRect({0, 0, 16, 16}, Vec4(1.0f), checker.get());
  list.AddRect({-300, 0, 40, 40}, Vec4(1.0f), hidden.get());  // off to the left
  list.AddRect({-20, 100, 40, 20}, Vec4(1.0f), edge.get());   // half in
  renderer->SubmitUI(list);
  engine->Frame(1.0f / 60.0f);

  Texture screen(1, 1);
  ASSERT_TRUE(renderer->ReadScreen(screen));
  const Vec4 mixed = screen.GetPixel(8, 8);
  EXPECT_NEAR(mixed.r, 0.5f, 0.1f);
  EXPECT_NEAR(mixed.b, 0.5f, 0.1f);
  EXPECT_GT(screen.GetPixel(10, 110).g, 0.9f);
  EXPECT_TRUE(checker->pixels().empty()) << "uploaded, CPU copy freed";
  EXPECT_TRUE(edge->pixels().empty());
  EXPECT_EQ(hidden->pixels().size(), 8u * 8u * 4u) << "never uploaded";
  EXPECT_EQ(hidden->gpu().ids[0], 0u);
}

// Drawn at half size and scaled up: the whole window still shows the scene, UI on top.
TEST(OffscreenRenderScaleTest, AScaledSceneFillsTheWholeScreen) {
  Window window;
  ASSERT_TRUE(OpenHiddenWindow(window, 96, 128));
  Engine engine;
  GLRenderer::Options options;
  options.renderScale = 0.5f;
  Renderer* installed = InstallRenderer(engine, options);
  ASSERT_TRUE(installed);
  Renderer& renderer = *installed;
  AddCameraAndSun(engine.scene());
  GameObject* box = engine.scene().CreateObject("Box");
  box->transform().SetLocalPosition(Vec3(0, 0, 5));
  box->transform().SetLocalScale(Vec3(1.5f));
  MeshRenderer::Add(*box, ProceduralMeshes::Box(), Material::Create(Vec4(0.9f, 0.15f, 0.1f, 1.0f), "Red"));
  engine.Frame(1.0f / 60.0f);

  Texture image(1, 1);
  ASSERT_TRUE(renderer.ReadScreen(image));
  ASSERT_EQ(image.width(), 96);
  ASSERT_EQ(image.height(), 128);
  const Vec4 centre = image.GetPixel(48, 64);
  EXPECT_GT(centre.r, centre.g + 0.3f) << "the box, scaled up into the middle";
  const Vec4 sky = image.GetPixel(48, 2);
  EXPECT_GT(sky.b, sky.r) << "the sky reaches the top edge";
  const Vec4 corner = image.GetPixel(94, 126);
  EXPECT_GT(corner.r + corner.g + corner.b, 0.3f) << "the far corner is drawn, not left black";
}

// A window opened without a depth buffer at full render scale: the scene still goes through a
// target with one, so the sky (drawn last, behind everything) and a far box stay behind a
// near one.
TEST(OffscreenRenderScaleTest, AWindowWithoutDepthStillDrawsTheSceneInDepthOrder) {
  Window window;
  ASSERT_TRUE(OpenHiddenWindow(window, 96, 128, false));
  Engine engine;
  Renderer* installed = InstallRenderer(engine);  // full size
  ASSERT_TRUE(installed);
  Renderer& renderer = *installed;
  AddCameraAndSun(engine.scene());
  const auto box = [&](float z, float size, const Vec4& color) {
    GameObject* go = engine.scene().CreateObject("Box");
    go->transform().SetLocalPosition(Vec3(0, 0, z));
    go->transform().SetLocalScale(Vec3(size));
    MeshRenderer::Add(*go, ProceduralMeshes::Box(), Material::Create(color, "Box"));
  };
  box(4.0f, 1.0f, Vec4(0.1f, 0.8f, 0.2f, 1.0f));    // near, green
  box(12.0f, 6.0f, Vec4(0.9f, 0.15f, 0.1f, 1.0f));  // far and large, red, around it
  engine.Frame(1.0f / 60.0f);

  Texture image(1, 1);
  ASSERT_TRUE(renderer.ReadScreen(image));
  const Vec4 centre = image.GetPixel(48, 64);
  EXPECT_GT(centre.g, centre.r + 0.2f) << "the near box in front of the far one and the sky";
  const Vec4 ring = image.GetPixel(48, 40);
  EXPECT_GT(ring.r, ring.b + 0.3f) << "the far box in front of the sky";
  EXPECT_EQ(renderer.stats().glErrors, 0);
}

// Shadows off (the low level) leaves the shadow pass and its program out; the lit scene is
// drawn the same way otherwise.
TEST(OffscreenRenderScaleTest, WithoutShadowsTheShadowPassIsLeftOut) {
  Window window;
  ASSERT_TRUE(OpenHiddenWindow(window, 64, 64));
  int drawCalls[2] = {0, 0};
  for (int shadowSize : {0, 512}) {
    Engine engine;
    GLRenderer::Options options;
    options.shadowMapSize = shadowSize;
    Renderer* installed = InstallRenderer(engine, options);
    ASSERT_TRUE(installed) << "shadow map size " << shadowSize;
    Renderer& renderer = *installed;
    AddCameraAndSun(engine.scene());
    GameObject* box = engine.scene().CreateObject("Box");
    box->transform().SetLocalPosition(Vec3(0, 0, 5));
    MeshRenderer::Add(*box, ProceduralMeshes::Box(), Material::Create(Vec4(0.9f, 0.15f, 0.1f, 1.0f), "Red"));
    engine.Frame(1.0f / 60.0f);
    Texture image(1, 1);
    ASSERT_TRUE(renderer.ReadScreen(image));
    const Vec4 centre = image.GetPixel(32, 32);
    EXPECT_GT(centre.r, centre.g + 0.3f) << "shadow map size " << shadowSize;
    EXPECT_EQ(renderer.stats().glErrors, 0) << "shadow map size " << shadowSize;
    drawCalls[shadowSize ? 1 : 0] = renderer.stats().drawCalls;
  }
  EXPECT_EQ(drawCalls[1], drawCalls[0] + 1) << "one shadow draw for the box, only with shadows";
}
