#pragma once
#include <memory>
#include <string>

#include "platform/render/GpuHandle.h"

namespace platform {

/// An off-screen colour + depth target a Camera can render into (skin icons, the menu's
/// character preview). Read it back with Texture::ReadPixels; draw it in the UI with
/// UIDrawList::AddRenderTexture.
class RenderTexture {
 public:
  /// A target of `width` × `height` pixels; the renderer makes its GPU side.
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  /// Size in pixels.
  int width() const { return m_Width; }
  int height() const { return m_Height; }
  /// Changes the size (the GPU target is rebuilt; its content is lost).
  void Resize(int width, int height);
  uint64_t version() const { return m_Version; }

  /// For logs and tests.
  std::string name;

  /// GPU side, managed by the renderer.
  GpuHandle& gpu() const { return m_Gpu; }

 private:
  int m_Width, m_Height;
  uint64_t m_Version = 1;
  mutable GpuHandle m_Gpu;
};

}  // namespace platform
