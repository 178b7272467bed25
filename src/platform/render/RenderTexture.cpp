/*
 * Keeps the size of an off-screen target at 1 by 1 or more and hands its GPU handle back on
 * destruction.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

namespace platform {

RenderTexture::RenderTexture(int width, int height) : m_Width(std::max(1, width)), m_Height(std::max(1, height)) {}

RenderTexture::~RenderTexture() { GpuHandle::Release(GpuHandle::Kind::RenderTexture, m_Gpu); }

void RenderTexture::Resize(int width, int height) {
  m_Width = std::max(1, width);
  m_Height = std::max(1, height);
  // Raised even when the size is unchanged; a holder of the old number can tell that its target is
  // out of date.
  ++m_Version;
}

}  // namespace platform
