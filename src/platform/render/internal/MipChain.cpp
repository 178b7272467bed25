/*
 * Shrinks an image to its next mipmap level. HalfSize has Taps work out the sample positions once
 * for each axis, then blends four source texels per output channel, first across and then down.
 */
#include "platform/render/internal/MipChain.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Where a texel of the smaller level samples the larger one along one axis: the two
// neighbours and the weight of the second.
struct Tap {
  int first, second;
  float weight;
};

// Texel centres sit at +0.5. From 4 to 2, texel 0 lands at 0.5: taps 0 and 1, weight 0.5. From 5
// to 2 it lands at 0.75, weight 0.75. The clamp keeps an axis of size 1 on texel 0.
std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<size_t>(to));
  const float scale = static_cast<float>(from) / static_cast<float>(to);
  for (int i = 0; i < to; ++i) {
    const float at = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
    const float floorAt = std::floor(at);
    const int first = static_cast<int>(floorAt);
    taps[static_cast<size_t>(i)] = {std::clamp(first, 0, from - 1), std::clamp(first + 1, 0, from - 1), at - floorAt};
  }
  return taps;
}

}  // namespace

void MipChain::HalfSize(const uint8_t* src, int width, int height, int channels, std::vector<uint8_t>& out) {
  const int w = width > 1 ? width / 2 : 1, h = height > 1 ? height / 2 : 1;
  // `src` must not point into `out`, which is resized and overwritten here.
  out.resize(static_cast<size_t>(w) * h * channels);
  const std::vector<Tap> xs = Taps(width, w), ys = Taps(height, h);
  const size_t stride = static_cast<size_t>(width) * channels;
  uint8_t* o = out.data();
  for (const Tap& y : ys) {
    const uint8_t* row0 = src + static_cast<size_t>(y.first) * stride;
    const uint8_t* row1 = src + static_cast<size_t>(y.second) * stride;
    for (const Tap& x : xs) {
      const size_t a = static_cast<size_t>(x.first) * channels, b = static_cast<size_t>(x.second) * channels;
      for (int c = 0; c < channels; ++c) {
        const float top = row0[a + c] + (row0[b + c] - row0[a + c]) * x.weight;
        const float bottom = row1[a + c] + (row1[b + c] - row1[a + c]) * x.weight;
        *o++ = static_cast<uint8_t>(top + (bottom - top) * y.weight + 0.5f);
      }
    }
  }
}

}  // namespace platform
