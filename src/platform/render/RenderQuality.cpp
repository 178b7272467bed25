#include "platform/render/RenderQuality.h"

#include "platform/core/Settings.h"

namespace platform {

RenderQualityParts PartsOf(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::Low:
      return {0, 512, 1};
    case RenderQuality::Medium:
      return {0, 1024, 4};
    case RenderQuality::High:
      break;
  }
  return {4, 1024, 4};
}

RenderQuality StoredRenderQuality() {
  const int v = Settings::GetInt(kRenderQualityKey, static_cast<int>(kDefaultRenderQuality));
  if (v < static_cast<int>(RenderQuality::Low) || v > static_cast<int>(RenderQuality::High))
    return kDefaultRenderQuality;
  return static_cast<RenderQuality>(v);
}

void StoreRenderQuality(RenderQuality quality) {
  Settings::SetInt(kRenderQualityKey, static_cast<int>(quality));
  Settings::Save();
}

void ApplyRenderQuality(RenderQuality quality, Window::Settings& window, GLRenderer::Options& renderer) {
  const RenderQualityParts parts = PartsOf(quality);
  window.samples = parts.screenSamples;
  renderer.shadowMapSize = parts.shadowMapSize;
  renderer.shadowTaps = parts.shadowTaps;
}

}  // namespace platform
