#pragma once
#include <cstdint>

#include "platform/core/Subsystem.h"

namespace platform {

class Camera;
class RenderTexture;
class Texture;
class UIDrawList;

/// Figures of the last rendered frame (the F3 overlay and the benchmark read them).
struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int visibleRenderers = 0;
  int culledRenderers = 0;
  int cameras = 0;
  float frameMs = 0.0f;  // CPU time of the last Render call
  int glErrors = 0;      // GL errors raised while rendering it (always 0 unless something is wrong)
};

/// The renderer service: draws every enabled Camera (by ascending depth) in the Render
/// phase, then the submitted UI lists. Install an implementation with
/// engine.SetService<Renderer>(...): GLRenderer in a window, NullRenderer headless.
class Renderer : public Subsystem {
 public:
  int Priority() const override { return 1000; }  // after every other Render hook's work

  /// Draws `list` this frame, after the 3D cameras (see UIDrawList). The list must stay
  /// alive and unchanged until this frame's Render phase is over.
  virtual void SubmitUI(const UIDrawList& list) = 0;
  /// Renders one camera now, into its target texture or the screen.
  virtual void RenderCamera(Camera& camera) = 0;
  /// Copies the last image of `source` into `out` (top row first). False when nothing can
  /// be read (no GPU).
  virtual bool ReadPixels(const RenderTexture& source, Texture& out) = 0;
  /// Copies the screen image rendered by the last frame into `out` (top row first). Call it
  /// before the window shows the frame (Window::Swap). False when there is none.
  virtual bool ReadScreen(Texture& out) = 0;

  /// Counts and CPU time of the last frame.
  virtual const RenderStats& stats() const = 0;
  /// The F3 overlay with draw calls and frame time.
  virtual void SetDebugOverlay(bool shown) = 0;
  virtual bool debugOverlay() const = 0;
};

}  // namespace platform
