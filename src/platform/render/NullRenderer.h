#pragma once
#include "platform/render/Renderer.h"

namespace platform {

class Engine;

/// The renderer of headless runs and tests: accepts everything and draws nothing.
class NullRenderer : public Renderer {
 public:
  /// Made by the engine; reads back nothing (ReadPixels and ReadScreen are false).
  explicit NullRenderer(Engine&) {}
  void SubmitUI(const UIDrawList&) override {}
  void RenderCamera(Camera&) override {}
  bool ReadPixels(const RenderTexture&, Texture&) override { return false; }
  bool ReadScreen(Texture&) override { return false; }
  const RenderStats& stats() const override { return m_Stats; }
  void SetDebugOverlay(bool shown) override { m_Overlay = shown; }
  bool debugOverlay() const override { return m_Overlay; }

 private:
  RenderStats m_Stats;
  bool m_Overlay = false;
};

}  // namespace platform
