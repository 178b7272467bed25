#pragma once

namespace platform {

class Engine;

/// An engine service that takes part in the frame (physics, input, animation, renderer…).
/// Hooks run in Priority order (lower first) at their place in Engine::Frame.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  /// Lower runs first in each hook.
  virtual int Priority() const { return 0; }
  /// Input events and UI pointer callbacks, before anything else in the frame.
  virtual void PreFrame() {}
  /// One fixed step (after the components' FixedUpdate).
  virtual void FixedStep(float /*dt*/) {}
  /// After Update, routines and delayed calls; before LateUpdate (animation).
  virtual void AfterUpdate() {}
  /// After LateUpdate (layout, skinning, camera-facing work).
  virtual void BeforeRender() {}
  /// Draws the frame (the renderer).
  virtual void Render() {}
  /// After end-of-frame destruction and any scene reload.
  virtual void EndFrame() {}
};

}  // namespace platform
