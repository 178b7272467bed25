#pragma once
#include "platform/render/GLRenderer.h"
#include "platform/render/Window.h"

namespace platform {

/// How much the renderer spends per pixel: a slow device lowers it in the stored settings
/// (key "render_quality": 0 low, 1 medium, 2 high).
enum class RenderQuality { Low = 0, Medium = 1, High = 2 };

/// The stored-settings key and the level used while none is stored.
inline constexpr const char* kRenderQualityKey = "render_quality";
inline constexpr RenderQuality kDefaultRenderQuality = RenderQuality::Medium;
/// What a software rasteriser keeps to about 12 ms a frame.
inline constexpr RenderQuality kSoftwareRenderQuality = RenderQuality::Low;

/// What each level turns on.
struct RenderQualityParts {
  int screenSamples;  // multisampling of the window (0: off)
  int shadowMapSize;  // 0: no shadows
  int shadowTaps;     // shadow filter taps: 4 soft, 1 cheap
  float renderScale;  // share of the window's size the 3D scene is drawn at
};
RenderQualityParts PartsOf(RenderQuality quality);

/// The stored level; a missing or out-of-range value gives the default for the device: low
/// on a software rasteriser, medium otherwise.
RenderQuality StoredRenderQuality(bool softwareRendering = false);
void StoreRenderQuality(RenderQuality quality);

/// Applies a level to the window's and the renderer's settings.
void ApplyRenderQuality(RenderQuality quality, Window::Settings& window, GLRenderer::Options& renderer);
/// Applies a level to the running renderer, as far as it can change while running
/// (GLRenderer::SetQuality); nothing without a GL renderer (headless).
void ApplyRenderQuality(RenderQuality quality, Renderer* renderer);

}  // namespace platform
