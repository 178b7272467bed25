#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameScene.h"
#include "platform/core/Log.h"

namespace {

// Test programs live in the build tree, away from any assets folder: they take the built-in one
// and must say so.
TEST(AssetsFolder, AFolderNotBesideTheProgramIsNamed) {
  std::vector<std::string> lines;
  platform::Log::SetSink([&](platform::LogLevel, const std::string& m) { lines.push_back(m); });
  const auto folder = game::GameScene::AssetsFolder();
  platform::Log::SetSink({});
  EXPECT_EQ(folder, std::filesystem::path(TUMBLEMATES_ASSETS_DIR));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(TUMBLEMATES_ASSETS_DIR), std::string::npos) << lines[0];
}

}  // namespace
