/*
 * Pins down how the render quality level is stored, defaulted and turned into concrete settings.
 * The first two tests open an in-memory settings store before reading, since they expect no level
 * to be stored yet, then write levels and read them back with and without the software flag. The
 * last test needs no store: it compares the parts of the three levels and applies two of them to
 * window and renderer options.
 */
#include <gtest/gtest.h>

#include "platform/core/Settings.h"
#include "platform/render/RenderQuality.h"

namespace {

using namespace platform;

TEST(RenderQualityTest, TheStoredLevelIsReadBackAndABadOneGivesTheDefault) {
  Settings::Store().OpenInMemory();
  EXPECT_EQ(StoredRenderQuality(), kDefaultRenderQuality);
  StoreRenderQuality(RenderQuality::Low);
  EXPECT_EQ(StoredRenderQuality(), RenderQuality::Low);
  // Written directly through Settings, because StoreRenderQuality takes the enum. The same bad
  // number must give two different fallbacks, depending on the software flag.
  for (int bad : {-1, 3, 99}) {
    Settings::SetInt(kRenderQualityKey, bad);
    EXPECT_EQ(StoredRenderQuality(), kDefaultRenderQuality) << bad;
    EXPECT_EQ(StoredRenderQuality(true), kSoftwareRenderQuality) << bad;
  }
}

TEST(RenderQualityTest, ASoftwareRasteriserStartsLowUnlessALevelWasChosen) {
  Settings::Store().OpenInMemory();
  EXPECT_EQ(StoredRenderQuality(true), RenderQuality::Low);
  EXPECT_EQ(StoredRenderQuality(false), RenderQuality::Medium);
  StoreRenderQuality(RenderQuality::High);
  EXPECT_EQ(StoredRenderQuality(true), RenderQuality::High);
}

TEST(RenderQualityTest, EachLowerLevelCostsLessAndReachesTheWindowAndRenderer) {
  const RenderQualityParts low = PartsOf(RenderQuality::Low), medium = PartsOf(RenderQuality::Medium),
                           high = PartsOf(RenderQuality::High);
  // Low and Medium may share a sample count, so this one comparison is not strict.
  EXPECT_LE(low.screenSamples, medium.screenSamples);
  EXPECT_LT(medium.screenSamples, high.screenSamples);
  EXPECT_LT(low.shadowMapSize, high.shadowMapSize);
  EXPECT_LT(low.shadowTaps, high.shadowTaps);
  EXPECT_LT(low.renderScale, medium.renderScale);
  EXPECT_LT(medium.renderScale, high.renderScale);
  EXPECT_EQ(high.renderScale, 1.0f);
  Window::Settings window;
  GLRenderer::Options renderer;
  ApplyRenderQuality(RenderQuality::Low, window, renderer);
  EXPECT_EQ(window.samples, low.screenSamples);
  EXPECT_EQ(renderer.shadowMapSize, low.shadowMapSize);
  EXPECT_EQ(renderer.shadowTaps, low.shadowTaps);
  EXPECT_EQ(renderer.renderScale, low.renderScale);
  EXPECT_FALSE(window.depth) << "the scene is drawn below full size, into a target with its own";
  // The same window object is reused, so High must actively turn depth back on after Low cleared
  // it.
  ApplyRenderQuality(RenderQuality::High, window, renderer);
  EXPECT_TRUE(window.depth) << "the scene is drawn straight into the window";
}

}  // namespace
