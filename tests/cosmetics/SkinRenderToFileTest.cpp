#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "cosmetics/SkinRenderToFile.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Headless there is no GPU to read back from: the tool must say so instead of writing
// blank icons.
TEST(SkinRenderToFileHeadless, ReportsFailureAndWritesNothingWithoutARenderer) {
  platform::Random::InitState(1);
  platform::Engine engine;
  const fs::path dir = fs::temp_directory_path() / ("tm_icons_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  auto* tool = engine.scene().CreateObject("Icons")->AddComponent<game::SkinRenderToFile>();
  auto* camera = engine.scene().CreateObject("Camera")->AddComponent<platform::Camera>();
  tool->m_Camera = camera;
  tool->m_RenderTexture = std::make_shared<platform::RenderTexture>(64, 64);
  tool->m_IconsFolder = dir;
  EXPECT_TRUE(tool->StartRendering());  // no skins: nothing to do, nothing written

  tool->m_Skins = {&engine.scene().CreateObject("Skin0")->transform(),
                   &engine.scene().CreateObject("Skin1")->transform()};
  EXPECT_FALSE(tool->StartRendering());
  EXPECT_TRUE(fs::is_empty(dir));
  // The camera ends up on the last character at the configured offset.
  EXPECT_EQ(camera->transform().parent(), tool->m_Skins[1].Get());
  EXPECT_EQ(camera->transform().localPosition(), tool->m_LocalPosition);

  engine.scene().Clear();
  fs::remove_all(dir);
}

}  // namespace
