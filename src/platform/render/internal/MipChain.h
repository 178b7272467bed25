#pragma once
// Mipmap levels made on the CPU. A software rasteriser generates them by drawing, and every
// new texture format or size class then costs it a shader compile in the first frame.
#include <cstdint>
#include <vector>

namespace platform {

/// The mipmap levels below a texture, from half size down to 1x1, each (width, height)
/// a floor half of the one above and never below 1. A texel of a level is the bilinear
/// sample of the level above at its centre, as a GPU's own mipmap generation takes it: the
/// 2x2 average where the size halves evenly.
class MipChain {
 public:
  /// Calls `upload(level, width, height, bytes)` for levels 1, 2, … of the `channels`-byte
  /// texels in `base` (rows top first, no padding). `bytes` is valid during the call only.
  template <typename Upload>
  static void ForEachLevel(const uint8_t* base, int width, int height, int channels, Upload&& upload) {
    std::vector<uint8_t> made, next;
    const uint8_t* above = base;
    for (int level = 1; width > 1 || height > 1; ++level) {
      HalfSize(above, width, height, channels, next);
      width = width > 1 ? width / 2 : 1;
      height = height > 1 ? height / 2 : 1;
      upload(level, width, height, next.data());
      made.swap(next);
      above = made.data();
    }
  }

  /// One level down: `out` becomes the (floor-halved) level below `src`.
  static void HalfSize(const uint8_t* src, int width, int height, int channels, std::vector<uint8_t>& out);
};

}  // namespace platform
