#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/SkinIconStudio.h"
#include "cosmetics/SkinsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSkins = fs::path(TUMBLEMATES_ASSETS_DIR) / "skins";

// How far a fresh icon may be from the committed one. Another Mesa version may round the
// shading differently: a step or two on the character's pixels (a fifth of the picture;
// all of them two steps off in every colour gives a mean of 0.3) and a few edge samples
// flipped (65 pixels allowed, 0.1 %). Stale icons break one of the two bounds. A changed
// part is a small, strong change the mean alone would miss: dark eyes instead of white ones
// changed 0.42 % of the pixels strongly, a lighter limb paint 1.7 %, the rounder body
// 0.6-1.1 %, all at means of 0.4-0.6. A broad shift changes no pixel strongly and shows in
// the mean: the light 15 % dimmer gives 0.75-0.9 (5 % dimmer, 0.25-0.3, is let through:
// too faint to matter in a menu cell).
constexpr double kMaxMeanPerChannel = 0.5;  // of 255
constexpr int kStrongStep = 32;             // of 255
constexpr double kMaxStrongShare = 0.001;

struct Difference {
  double meanPerChannel = 0;  // 0..255
  double strongShare = 0;     // share of pixels with a channel off by more than kStrongStep
};

Difference Compare(const platform::Texture& a, const platform::Texture& b) {
  const auto& pa = a.pixels();
  const auto& pb = b.pixels();
  double sum = 0;
  size_t strong = 0;
  for (size_t p = 0; p < pa.size(); p += 4) {
    int worst = 0;
    for (size_t c = 0; c < 4; ++c) {
      const int d = std::abs(pa[p + c] - pb[p + c]);
      sum += d;
      worst = std::max(worst, d);
    }
    if (worst > kStrongStep) ++strong;
  }
  return {sum / static_cast<double>(pa.size()), static_cast<double>(strong) * 4.0 / static_cast<double>(pa.size())};
}

// The icons rendered for real, offscreen on llvmpipe.
class SkinIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Random::InitState(1);
    platform::Settings::Store().OpenInMemory();
    engine = std::make_unique<platform::Engine>();
    std::string error;
    if (!game::SkinIconStudio::OpenRenderer(window, *engine, error))
      GTEST_SKIP() << "no GL context (" << error << "): the committed skin icons cannot be checked here";
    dir = fs::temp_directory_path() / ("tm_skin_icons_" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    engine->scene().Clear();
    engine.reset();
    game::SkinsManager::s_Instance = nullptr;
    if (!dir.empty()) fs::remove_all(dir);
  }

  platform::Window window;  // outlives the renderer
  std::unique_ptr<platform::Engine> engine;
  fs::path dir;
};

// Like the records' test: after changing a skin (or how characters are drawn), run
// skins_generator and skin_icons.
TEST_F(SkinIcons, CommittedIconsAreWhatTheRecordsRenderTo) {
  fs::create_directories(dir);
  ASSERT_TRUE(platform::Texture(4, 4).WritePNG(dir / "0.png"));  // an older icon, overwritten
  std::string error;
  const int count = game::SkinIconStudio::Render(*engine, kSkins, dir, error);
  ASSERT_GE(count, 16) << error;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE("icon " + std::to_string(i));
    const auto fresh = platform::Texture::LoadFile(dir / (std::to_string(i) + ".png"));
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->width(), game::SkinIconStudio::kIconSize);
    ASSERT_EQ(fresh->height(), game::SkinIconStudio::kIconSize);
    const auto committed = platform::Texture::LoadFile(kSkins / "icons" / (std::to_string(i) + ".png"));
    ASSERT_TRUE(committed) << "assets/skins/icons/" << i << ".png is missing: run skin_icons";
    ASSERT_EQ(committed->width(), fresh->width());
    ASSERT_EQ(committed->height(), fresh->height());
    // The character fills a good part of the picture, not just the background.
    const platform::Vec4 background = fresh->GetPixel(0, 0);
    int figure = 0;
    for (int y = 0; y < fresh->height(); ++y)
      for (int x = 0; x < fresh->width(); ++x) figure += glm::length(fresh->GetPixel(x, y) - background) > 0.1f;
    EXPECT_GT(figure, fresh->width() * fresh->height() / 10);

    const Difference d = Compare(*fresh, *committed);
    EXPECT_TRUE(d.meanPerChannel <= kMaxMeanPerChannel && d.strongShare <= kMaxStrongShare)
        << "assets/skins/icons/" << i << ".png is stale (mean difference " << d.meanPerChannel << " per channel, "
        << d.strongShare * 100.0 << " % of the pixels strongly changed): run skin_icons";
  }
}

}  // namespace
