/*
 * Draws each UI shape from a signed distance function on first request and hands out that same
 * sprite afterwards. A shared helper turns the distance into alpha over plain white. The rounded
 * rectangle is a small square made to be stretched by slicing, so the method that rounds an image
 * must set a border and a scale that fit that square's fixed radius.
 */
#include "platform/ui/UISprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace platform {

namespace {

// A white texture whose alpha is the coverage of a shape given as a signed distance in
// pixels (negative inside), sampled at pixel centres with a one-pixel soft edge.
std::shared_ptr<Sprite> Shape(const char* name, int size, const std::function<float(float, float)>& distance) {
  auto texture = std::make_shared<Texture>(size, size, Vec4(1.0f, 1.0f, 1.0f, 0.0f));
  texture->name = name;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // A pixel centre half a pixel or more inside gets alpha 1, one exactly on the outline 0.5,
      // and one half a pixel or more outside 0.
      texture->SetPixel(x, y, Vec4(1.0f, 1.0f, 1.0f, std::clamp(0.5f - d, 0.0f, 1.0f)));
    }
  texture->Apply();
  auto sprite = Sprite::Create(texture);
  sprite->name = name;
  return sprite;
}

}  // namespace

const std::shared_ptr<Sprite>& UISprites::RoundedRect() {
  static const std::shared_ptr<Sprite> sprite = [] {
    const float r = kCornerRadius;
    const int size = static_cast<int>(2.0f * r) + 2;  // two corners and a stretchable middle
    const float half = static_cast<float>(size) * 0.5f;
    return Shape("RoundedRect", size, [=](float x, float y) {
      // The size is 66, so half is 33 and half - r is 1. Only the two middle columns give qx = 0,
      // and they are the part that slicing stretches.
      const float qx = std::max(std::abs(x - half) - (half - r), 0.0f);
      const float qy = std::max(std::abs(y - half) - (half - r), 0.0f);
      return std::sqrt(qx * qx + qy * qy) - r;
    });
  }();
  return sprite;
}

const std::shared_ptr<Sprite>& UISprites::Circle() {
  static const std::shared_ptr<Sprite> sprite =
      Shape("Circle", 128, [](float x, float y) { return std::hypot(x - 64.0f, y - 64.0f) - 63.0f; });
  return sprite;
}

const std::shared_ptr<Sprite>& UISprites::Ring() {
  static const std::shared_ptr<Sprite> sprite = Shape("Ring", 128, [](float x, float y) {
    const float d = std::hypot(x - 64.0f, y - 64.0f);
    // The larger distance keeps what is inside radius 63 and outside radius 44. At d = 50 it is
    // -6, which is opaque; at d = 20 it is 24, which is clear.
    return std::max(d - 63.0f, 44.0f - d);
  });
  return sprite;
}

void UISprites::MakeRounded(Image& image, float cornerRadius) {
  image.sprite = RoundedRect();
  image.type = Image::Type::Sliced;
  image.sliceBorder = Vec4(kCornerRadius);
  // A radius of 16 gives 32 / 16 = 2, which halves the drawn corners. Zero or a negative radius
  // falls back to 1, which also avoids dividing by zero.
  image.pixelsPerUnitMultiplier = cornerRadius > 0.0f ? kCornerRadius / cornerRadius : 1.0f;
}

}  // namespace platform
