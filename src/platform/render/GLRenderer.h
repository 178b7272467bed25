#pragma once
#include <memory>

#include "platform/render/Renderer.h"

namespace platform {

class Engine;

/// The OpenGL 3.3 core renderer. Needs a current GL context (Window::Open makes one) when
/// it is created and whenever it draws. Opaque meshes are drawn instanced, batched by
/// material and mesh; skinned meshes are skinned on the GPU from one bone palette per
/// camera; a directional shadow map covers the course in front of the camera; sprites,
/// text and particles are batched quads drawn back to front; the UI comes last.
class GLRenderer : public Renderer {
 public:
  /// What the renderer spends on quality; RenderQuality picks a set of these.
  struct Options {
    int msaaSamples = 4;       // of render-texture targets (falls back to 1); the window sets the screen's
    int shadowMapSize = 1024;  // 0: no shadows
    int shadowTaps = 4;        // shadow filter: 4 filtered taps, or 1 for slow devices
    /// The 3D scene on screen is drawn at this share of the window's size and scaled up; the
    /// UI stays sharp. Fewer pixels to shade for devices that cannot afford them all. (A
    /// multisampled window draws at full size.)
    float renderScale = 1.0f;
    /// Multisampling of the 3D scene on screen where the window's framebuffer has none (a
    /// level chosen after the window opened): the scene is drawn into a target of its own.
    int sceneSamples = 0;
    /// A texture that can remake its pixels (Texture::CanRemakePixels) and was not drawn for
    /// this many frames gives back its GPU copy; it is uploaded again when next drawn. Icons
    /// and flags of screens left behind stop holding memory. 0 keeps every copy.
    int unusedTextureFrames = 600;
  };
  GLRenderer(Engine& engine, const Options& options);
  explicit GLRenderer(Engine& engine) : GLRenderer(engine, Options{}) {}
  ~GLRenderer() override;

  void PreFrame() override;
  void Render() override;
  void EndFrame() override;

  void SubmitUI(const UIDrawList& list) override;
  void RenderCamera(Camera& camera) override;
  bool ReadPixels(const RenderTexture& source, Texture& out) override;
  bool ReadScreen(Texture& out) override;
  const RenderStats& stats() const override;
  void SetDebugOverlay(bool shown) override;
  bool debugOverlay() const override;

  /// False when the GL context could not give what the renderer needs (then it draws nothing).
  bool ok() const;

  /// A new quality while running: the shadow filter and the render scale change from the
  /// next frame, and shadows can be switched off. Turning shadows on needs the map made at
  /// start-up (a renderer that started without shadows gets them at the next start), and the
  /// window's multisampling is the window's own.
  void SetQuality(const Options& wanted);
  const Options& options() const;
  /// Samples per pixel the 3D scene on screen was last drawn with (the window's own, or its
  /// target's when it is drawn into one).
  int sceneSamples() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace platform
