/*
 * Turns a quality level into concrete rendering numbers and keeps the chosen level in the
 * settings. Both ApplyRenderQuality overloads draw on PartsOf, so a level means the same for fresh
 * settings and for a renderer that is already running.
 */
#include "platform/render/RenderQuality.h"

#include "platform/core/Settings.h"

namespace platform {

RenderQualityParts PartsOf(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::Low:
      return {0, 0, 1, 0.75f};
    case RenderQuality::Medium:
      return {0, 1024, 4, 0.85f};
    case RenderQuality::High:
      break;
  }
  // High leaves the switch to land here, and so would a value outside the enum.
  return {4, 1024, 4, 1.0f};
}

RenderQuality StoredRenderQuality(bool softwareRendering) {
  const RenderQuality fallback = softwareRendering ? kSoftwareRenderQuality : kDefaultRenderQuality;
  const int v = Settings::GetInt(kRenderQualityKey, static_cast<int>(fallback));
  // Checked before the cast: a stored 7 gives the fallback, not an invalid enum value.
  if (v < static_cast<int>(RenderQuality::Low) || v > static_cast<int>(RenderQuality::High)) return fallback;
  return static_cast<RenderQuality>(v);
}

void StoreRenderQuality(RenderQuality quality) {
  Settings::SetInt(kRenderQualityKey, static_cast<int>(quality));
  Settings::Save();
}

void ApplyRenderQuality(RenderQuality quality, Renderer* renderer) {
  auto* gl = dynamic_cast<GLRenderer*>(renderer);
  if (!gl) return;
  // Starting from the current options keeps the fields a level does not set.
  GLRenderer::Options wanted = gl->options();
  Window::Settings unused;
  ApplyRenderQuality(quality, unused, wanted);
  gl->SetQuality(wanted);
}

// Low and Medium (scales 0.75 and 0.85, no samples) ask for no window depth; High (1.0, 4 samples)
// does.
void ApplyRenderQuality(RenderQuality quality, Window::Settings& window, GLRenderer::Options& renderer) {
  const RenderQualityParts parts = PartsOf(quality);
  window.samples = parts.screenSamples;
  // Below full size the scene is drawn elsewhere and the window takes a copy and the UI.
  window.depth = parts.renderScale >= 1.0f || parts.screenSamples > 0;
  renderer.shadowMapSize = parts.shadowMapSize;
  renderer.shadowTaps = parts.shadowTaps;
  renderer.renderScale = parts.renderScale;
  renderer.sceneSamples = parts.screenSamples;
}

}  // namespace platform
