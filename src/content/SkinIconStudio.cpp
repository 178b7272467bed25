#include "content/SkinIconStudio.h"

#include <cstdlib>
#include <memory>
#include <system_error>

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
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Window.h"

namespace fs = std::filesystem;
using platform::Vec3;
using platform::Vec4;

namespace game {

bool SkinIconStudio::OpenRenderer(platform::Window& window, platform::Engine& engine, std::string& error) {
  // A display's GPU driver would shade the icons a little differently from the committed
  // ones, and the staleness test would flag them.
  platform::Window::UseOffscreenDriver();
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  platform::Window::Settings settings;
  settings.width = kIconSize;
  settings.height = kIconSize;
  settings.hidden = true;
  if (!window.Open(settings, error)) return false;
  auto renderer = std::make_unique<platform::GLRenderer>(engine);
  if (!renderer->ok()) {
    error = "the GL context cannot run the renderer";
    return false;
  }
  engine.SetService<platform::Renderer>(std::move(renderer));
  return true;
}

int SkinIconStudio::Render(platform::Engine& engine, const fs::path& skinsFolder, const fs::path& iconsFolder,
                           std::string& error, int size, size_t limit) {
  const fs::path recordsFile = skinsFolder / "skin_records.json";
  AssetLibrary library;  // the records keep their meshes and materials alive
  std::vector<SkinParameters> records;
  try {
    SkinTemplates::CreateAssets(library);
    records = SkinRecordsFile::Load(recordsFile, library);
    if (records.size() > limit) records.resize(limit);
  } catch (const ContentError& e) {
    error = e.what();
    return -1;
  }
  std::error_code ec;
  fs::create_directories(iconsFolder, ec);
  if (ec) {
    error = "cannot create " + iconsFolder.string() + ": " + ec.message();
    return -1;
  }

  platform::Scene& scene = engine.scene();
  auto* sun = scene.CreateObject("Sun");
  sun->transform().SetRotation(platform::Euler(50.0f, 150.0f, 0.0f));
  sun->AddComponent<platform::Light>()->shadows = false;

  auto* camObject = scene.CreateObject("IconCamera");
  auto* camera = camObject->AddComponent<platform::Camera>();
  camera->fieldOfView = 30.0f;
  camera->clearFlags = platform::CameraClearFlags::SolidColor;
  camera->backgroundColor = Vec4(0.86f, 0.93f, 1.0f, 1.0f);
  auto target = std::make_shared<platform::RenderTexture>(size, size);
  camera->targetTexture = target;
  camera->SetEnabled(false);  // renders only when asked

  auto* tool = scene.CreateObject("IconRenderer")->AddComponent<SkinRenderToFile>();
  tool->m_Camera = camera;
  tool->m_RenderTexture = target;
  tool->m_IconsFolder = iconsFolder;
  // A three-quarter view from the front, a little above the visor; the characters stand
  // unrotated, so one camera rotation serves every skin.
  tool->m_LocalPosition = Vec3(2.1f, 1.1f, 2.45f);
  const Vec3 lookAt(0.0f, 0.6f, 0.0f);
  camObject->transform().SetRotation(platform::LookRotation(lookAt - tool->m_LocalPosition));

  // Bare skeletons dressed from the records the way the game dresses its characters. The
  // holder stays inactive: its manager only dresses, it must not load or apply progress.
  auto* holder = scene.CreateObject("Skins");
  auto* generator = holder->AddComponent<SkinsGenerator>();
  generator->m_SkinsParameters = std::move(records);
  auto* manager = holder->AddComponent<SkinsManager>();
  manager->m_SkinsGenerator = generator;
  holder->SetActive(false);
  const size_t count = generator->m_SkinsParameters.size();
  for (size_t i = 0; i < count; ++i) {
    auto* character = scene.CreateObject("Character" + std::to_string(i));
    character->transform().SetPosition(Vec3(static_cast<float>(i) * 5.0f, 0.0f, 0.0f));
    platform::BuildHumanoidSkeleton(scene, character->transform());
    manager->ChangeSkin(character->transform(), static_cast<int>(i), 0);
    tool->m_Skins.push_back(&character->transform());
  }
  tool->FixAnimators();
  engine.Frame(1.0f / 60.0f);  // poses settle, the skinned bodies get their bones
  if (!tool->StartRendering()) {
    error = "an icon could not be rendered, read back or written to " + iconsFolder.string();
    return -1;
  }
  return static_cast<int>(count);
}

}  // namespace game
