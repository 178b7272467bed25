#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Window.h"

namespace support {

// A hidden single-sampled window on SDL's offscreen driver, for tests that make their own
// renderers; an ES 3.0 context (the browser's feature set) when asked.
inline ::testing::AssertionResult OpenHiddenWindow(platform::Window& window, int width, int height, bool depth = true,
                                                   bool openGlEs = false) {
  platform::Window::UseOffscreenDriver();
  platform::Window::Settings s;
  s.width = width;
  s.height = height;
  s.hidden = true;
  s.samples = 0;
  s.depth = depth;
  s.openGlEs = openGlEs;
  std::string error;
  if (!window.Open(s, error)) return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

}  // namespace support
