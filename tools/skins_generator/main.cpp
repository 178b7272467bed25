// Captures the skin templates into assets/skins/skin_records.json and renders one icon per
// skin into assets/skins/icons/<index>.png (drawn flat from the skin colours when no GL
// context can be had).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/SkinRecordsFile.h"
#include "content/SkinTemplates.h"
#include "cosmetics/SkinRenderToFile.h"
#include "cosmetics/SkinsGenerator.h"
#include "cosmetics/SkinsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Humanoid.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace fs = std::filesystem;
using platform::Vec3;
using platform::Vec4;

namespace {

constexpr int kIconSize = 256;
constexpr float kDt = 1.0f / 60.0f;
const Vec4 kBackground(0.86f, 0.93f, 1.0f, 1.0f);

bool RenderIcons(platform::Engine& engine, game::SkinsGenerator& generator, const fs::path& folder) {
  platform::Scene& scene = engine.scene();
  auto* sun = scene.CreateObject("Sun");
  sun->transform().SetRotation(platform::Euler(50.0f, 150.0f, 0.0f));
  sun->AddComponent<platform::Light>()->shadows = false;

  auto* camObject = scene.CreateObject("IconCamera");
  auto* camera = camObject->AddComponent<platform::Camera>();
  camera->fieldOfView = 30.0f;
  camera->clearFlags = platform::CameraClearFlags::SolidColor;
  camera->backgroundColor = kBackground;
  auto target = std::make_shared<platform::RenderTexture>(kIconSize, kIconSize);
  camera->targetTexture = target;
  camera->SetEnabled(false);  // renders only when asked

  auto* renderer = scene.CreateObject("IconRenderer")->AddComponent<game::SkinRenderToFile>();
  renderer->m_Camera = camera;
  renderer->m_RenderTexture = target;
  renderer->m_IconsFolder = folder;
  // A three-quarter view from the front, a little above the visor; the characters stand
  // unrotated, so one camera rotation serves every skin.
  renderer->m_LocalPosition = Vec3(2.1f, 1.1f, 2.45f);
  const Vec3 lookAt(0.0f, 0.6f, 0.0f);
  camObject->transform().SetRotation(platform::LookRotation(lookAt - renderer->m_LocalPosition));
  // Bare skeletons dressed from the records, the way the game dresses its characters, so
  // the icons also show that the records rebuild every skin.
  auto* manager = scene.CreateObject("Skins")->AddComponent<game::SkinsManager>();
  manager->m_SkinsGenerator = &generator;
  for (size_t i = 0; i < generator.m_SkinsParameters.size(); ++i) {
    auto* character = scene.CreateObject("Character" + std::to_string(i));
    character->transform().SetPosition(Vec3(static_cast<float>(i) * 5.0f, 0.0f, 0.0f));
    platform::BuildHumanoidSkeleton(scene, character->transform());
    manager->ChangeSkin(character->transform(), static_cast<int>(i), 0);
    renderer->m_Skins.push_back(&character->transform());
  }
  renderer->FixAnimators();
  engine.Frame(kDt);
  return renderer->StartRendering();
}

// The flat stand-in: the bean in its body colours, the visor with eyes and a block for the
// accessory.
void DrawIcon(const game::SkinTemplates::Design& d, const game::AssetLibrary& library, const fs::path& file) {
  platform::Texture icon(kIconSize, kIconSize, kBackground);
  const auto body = library.FindMaterial("Body_" + d.name);
  const auto bodyAt = [&](float h) {
    if (!body || !body->mainTexture()) return d.body;
    const auto& tex = *body->mainTexture();
    const int row = std::clamp(static_cast<int>(h * tex.height()), 0, tex.height() - 1);
    return tex.GetPixel(tex.width() / 3, row) * body->color();
  };
  const float cx = kIconSize * 0.5f, bottom = kIconSize * 0.9f, top = kIconSize * 0.18f;
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      const float h = (bottom - static_cast<float>(y)) / (bottom - top);  // 0 at the feet, 1 at the crown
      const float dx = (static_cast<float>(x) - cx) / (kIconSize * 0.3f);
      const float dy = h * 2.0f - 1.0f;
      if (dx * dx + std::pow(std::abs(dy), 2.5f) < 1.0f) icon.SetPixel(x, y, bodyAt(std::clamp(h, 0.0f, 1.0f)));
      const float vx = dx / 0.7f, vy = (h - 0.72f) / 0.13f;
      if (std::pow(std::abs(vx), 4.0f) + std::pow(std::abs(vy), 4.0f) < 1.0f) icon.SetPixel(x, y, d.visor);
      for (float side : {-0.3f, 0.3f}) {
        const float ex = (dx - side) / 0.09f, ey = (h - 0.72f) / 0.08f;
        if (ex * ex + ey * ey < 1.0f) {
          const float luma = 0.3f * d.visor.r + 0.59f * d.visor.g + 0.11f * d.visor.b;
          icon.SetPixel(x, y, luma > 0.55f ? Vec4(0.11f, 0.14f, 0.25f, 1.0f) : Vec4(1.0f));
        }
      }
      if (d.accessory != game::SkinTemplates::Accessory::None) {
        const float ax = dx / 0.5f, ay = (h - 1.05f) / 0.07f;
        if (std::abs(ax) < 1.0f && std::abs(ay) < 1.0f) icon.SetPixel(x, y, d.accessoryColour);
      }
    }
  icon.Apply();
  icon.WritePNG(file);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out = fs::path(TUMBLEMATES_ASSETS_DIR) / "skins";
  bool flatIcons = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--flat-icons")) {
      flatIcons = true;
    } else {
      std::fprintf(stderr, "usage: skins_generator [--out FOLDER] [--flat-icons]\n");
      return 2;
    }
  }
  fs::create_directories(out / "icons");

  // The GL context must exist before the renderer does; records do not need it.
  platform::Window window;
  bool gl = false;
  if (!flatIcons) {
    if (!platform::Window::HasDisplay()) platform::Window::UseOffscreenDriver();
    platform::Window::Settings settings;
    settings.width = kIconSize;
    settings.height = kIconSize;
    settings.hidden = true;
    std::string error;
    gl = window.Open(settings, error);
    if (!gl) std::fprintf(stderr, "skins_generator: no GL context (%s); drawing flat icons\n", error.c_str());
  }

  platform::Engine engine;
  platform::Random::InitState(1);
  if (gl) {
    auto renderer = std::make_unique<platform::GLRenderer>(engine);
    gl = renderer->ok();
    if (gl) engine.SetService<platform::Renderer>(std::move(renderer));
  }

  try {
    game::AssetLibrary library;
    const auto templates = game::SkinTemplates::Create(library);
    auto* generator = engine.scene().CreateObject("SkinsGenerator")->AddComponent<game::SkinsGenerator>();
    generator->m_SkinsPrefabs = templates;
    generator->GenerateSkinsParameters();
    engine.Frame(kDt);  // the captured copies go at the end of the frame

    const fs::path records = out / "skin_records.json";
    if (!game::SkinRecordsFile::Save(records, generator->m_SkinsParameters, library)) {
      std::fprintf(stderr, "skins_generator: cannot write %s\n", records.string().c_str());
      return 1;
    }
    std::printf("wrote %zu skin records to %s\n", generator->m_SkinsParameters.size(), records.string().c_str());

    bool rendered = gl && RenderIcons(engine, *generator, out / "icons");
    if (gl && !rendered) std::fprintf(stderr, "skins_generator: rendering failed; drawing flat icons\n");
    if (!rendered) {
      const auto& designs = game::SkinTemplates::Designs();
      for (size_t i = 0; i < designs.size(); ++i)
        DrawIcon(designs[i], library, out / "icons" / (std::to_string(i) + ".png"));
    }
    std::printf("wrote %zu %s icons to %s\n", templates.size(), rendered ? "rendered" : "flat",
                (out / "icons").string().c_str());
  } catch (const game::ContentError& e) {
    std::fprintf(stderr, "skins_generator: %s\n", e.what());
    return 1;
  }
  engine.scene().Clear();
  return 0;
}
