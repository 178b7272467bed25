/*
 * Draws the interface pictures from formulas. Each method hands Paint a function that gives a
 * pixel's colour from its position; in most of them Edge turns distances into coverage, min cuts
 * shapes, max joins them and Over layers the colours. The sprite sits in a function-local static,
 * so it is painted at the first call and later calls return the same shared object.
 */
#include "content/UISprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace game {

using platform::Vec2;
using platform::Vec4;

namespace {

// Paints a texture from a signed-distance-like coverage function: f(x, y) gives the colour
// (premultiplied choice is the painter's) for a pixel centre in [0, 1]^2, y down.
std::shared_ptr<platform::Sprite> Paint(int w, int h, const std::function<Vec4(float, float)>& f) {
  auto tex = std::make_shared<platform::Texture>(w, h, Vec4(0.0f));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tex->SetPixel(x, y, f((x + 0.5f) / w, (y + 0.5f) / h));
  tex->Apply();
  return platform::Sprite::Create(tex);
}

// Coverage from the distance inside an outline: 0.5 on it, 1 from half a softness inside, 0 from
// half a softness outside. Both arguments need the same unit; Circle's 1.5 / 128 spreads its
// outline over one and a half pixels.
float Edge(float distanceInside, float softness) { return std::clamp(distanceInside / softness + 0.5f, 0.0f, 1.0f); }

// Layers one colour on another, both with unmultiplied alpha. Dividing by the joint alpha keeps
// the result unmultiplied: white at alpha 0.5 over opaque black gives mid grey at alpha 1. Two
// clear colours would divide by zero, hence the early return.
Vec4 Over(const Vec4& top, const Vec4& bottom) {
  const float a = top.a + bottom.a * (1 - top.a);
  if (a <= 0.0f) return Vec4(0.0f);
  const Vec4 rgb = (top * top.a + bottom * bottom.a * (1 - top.a)) / a;
  return Vec4(rgb.r, rgb.g, rgb.b, a);
}

}  // namespace

std::shared_ptr<platform::Sprite> UISprites::Circle() {
  static auto s = Paint(128, 128, [](float x, float y) {
    const float d = 0.5f - std::hypot(x - 0.5f, y - 0.5f);
    return Vec4(1, 1, 1, Edge(d, 1.5f / 128));
  });
  return s;
}

std::shared_ptr<platform::Sprite> UISprites::Ring() {
  static auto s = Paint(128, 128, [](float x, float y) {
    const float r = std::hypot(x - 0.5f, y - 0.5f);
    return Vec4(1, 1, 1, std::min(Edge(0.5f - r, 1.5f / 128), Edge(r - 0.40f, 1.5f / 128)));
  });
  return s;
}

std::shared_ptr<platform::Sprite> UISprites::RoundedPanel() {
  static auto s = [] {
    auto sprite = Paint(64, 64, [](float x, float y) {
      const float px = x * 64, py = y * 64, r = 22.0f;
      // The nearest point of the inner square from 22 to 42; the distance to it gives straight
      // sides and round corners at once. Pixel (0.5, 0.5) lies 30.4 from (22, 22) and stays clear,
      // while (32.5, 0.5) lies 21.5 away and is mostly covered.
      const float cx = std::clamp(px, r, 64 - r), cy = std::clamp(py, r, 64 - r);
      return Vec4(1, 1, 1, Edge(r - std::hypot(px - cx, py - cy), 1.2f));
    });
    return sprite;
  }();
  return s;
}

std::shared_ptr<platform::Sprite> UISprites::Coin() {
  static auto s = Paint(96, 96, [](float x, float y) {
    const float r = std::hypot(x - 0.5f, y - 0.5f);
    const Vec4 rim(0.93f, 0.62f, 0.10f, Edge(0.48f - r, 1.5f / 96));
    const Vec4 face(1.0f, 0.84f, 0.22f, Edge(0.38f - r, 1.5f / 96));
    // A raised bar in the middle reads as an embossed coin at small sizes.
    const float bar = std::min(Edge(0.07f - std::abs(x - 0.5f), 1.5f / 96), Edge(0.2f - std::abs(y - 0.5f), 1.5f / 96));
    const Vec4 mark(0.93f, 0.62f, 0.10f, bar);
    // Layered from the back: the rim shows between radius 0.38 and 0.48, and the bar, in the rim's
    // colour, goes on top of the face.
    return Over(mark, Over(face, rim));
  });
  return s;
}

std::shared_ptr<platform::Sprite> UISprites::Trophy() {
  static auto s = Paint(96, 96, [](float x, float y) {
    const Vec4 gold(1.0f, 0.80f, 0.20f, 1.0f);
    float cup = 0.0f;
    // Bowl: lower half of a disc; stem; base; two handles.
    const float bowl =
        std::min(Edge(0.30f - std::hypot(x - 0.5f, (y - 0.22f) * 1.1f), 1.5f / 96), Edge(y - 0.18f, 1.5f / 96));
    const float top =
        std::min(Edge(0.30f - std::abs(x - 0.5f), 1.5f / 96), Edge(0.04f - std::abs(y - 0.20f), 1.5f / 96));
    const float stem =
        std::min(Edge(0.05f - std::abs(x - 0.5f), 1.5f / 96), Edge(0.12f - std::abs(y - 0.64f), 1.5f / 96));
    const float base =
        std::min(Edge(0.20f - std::abs(x - 0.5f), 1.5f / 96), Edge(0.06f - std::abs(y - 0.80f), 1.5f / 96));
    // abs mirrors one handle to both sides: a ring of mid radius 0.09 and half width 0.03, centred
    // 0.28 from the middle. The next line keeps its outer half.
    const float rh = std::abs(std::hypot(std::abs(x - 0.5f) - 0.28f, y - 0.33f) - 0.09f);
    const float handles = Edge(0.03f - rh, 1.5f / 96) * (std::abs(x - 0.5f) > 0.28f ? 1.0f : 0.0f);
    cup = std::max({bowl, top, stem, base, handles});
    return Vec4(gold.r, gold.g, gold.b, cup);
  });
  return s;
}

std::shared_ptr<platform::Sprite> UISprites::TapHint() {
  static auto s = Paint(192, 192, [](float x, float y) {
    const float r = std::hypot(x - 0.5f, y - 0.42f);
    const Vec4 ring(1, 1, 1, 0.9f * std::min(Edge(0.30f - r, 2.0f / 192), Edge(r - 0.25f, 2.0f / 192)));
    // The finger: a rounded bar pointing up into the ring, with a round tip.
    const float fx = std::abs(x - 0.5f);
    // The shaft starts at the tip's centre and both have a half width of 0.07, so they join
    // without a step.
    const float shaft = std::min(Edge(0.07f - fx, 2.0f / 192), Edge(0.95f - y, 2.0f / 192)) * (y > 0.42f ? 1.0f : 0.0f);
    const float tip = Edge(0.07f - std::hypot(x - 0.5f, y - 0.42f), 2.0f / 192);
    const float palm =
        std::min(Edge(0.16f - std::abs(x - 0.53f), 2.0f / 192), Edge(0.16f - std::abs(y - 0.80f), 2.0f / 192));
    const Vec4 hand(1.0f, 0.86f, 0.72f, std::max({shaft, tip, palm}));
    return Over(hand, ring);
  });
  return s;
}

std::shared_ptr<platform::Sprite> UISprites::DownArrow() {
  static auto s = Paint(96, 96, [](float x, float y) {
    // A triangle pointing down (apex at the bottom) on a short shaft.
    auto inside = [](float px, float py, float grow) {
      const float head = (py > 0.45f - grow && py < 0.92f + grow) && std::abs(px - 0.5f) < (0.92f - py) * 0.62f + grow;
      const float shaft = std::abs(px - 0.5f) < 0.12f + grow && py > 0.08f - grow && py <= 0.46f;
      return head || shaft;
    };
    // The plain shape is tested first, so a pixel that passes only the test grown by 0.05 becomes
    // the dark outline. Edges are hard here: a pixel is in or out.
    if (inside(x, y, 0.0f)) return Vec4(1, 1, 1, 1);
    if (inside(x, y, 0.05f)) return Vec4(0.16f, 0.13f, 0.32f, 1);
    return Vec4(0.0f);
  });
  return s;
}

std::shared_ptr<platform::Sprite> UISprites::Lock() {
  static auto s = Paint(96, 96, [](float x, float y) {
    const float soft = 1.5f / 96;
    const Vec4 ink(0.16f, 0.13f, 0.32f, 1.0f);
    // The body: a rounded block; the shackle: a ring's upper half; a keyhole in the body.
    const float bx = std::max(std::abs(x - 0.5f) - 0.26f, 0.0f), by = std::max(std::abs(y - 0.66f) - 0.18f, 0.0f);
    const float body = Edge(0.06f - std::hypot(bx, by), soft);
    const float r = std::hypot(x - 0.5f, y - 0.42f);
    // The cut at y 0.5 leaves the ring's ends inside the body, whose top is at 0.42, so the two
    // join without a gap.
    const float shackle = y < 0.5f ? std::min(Edge(0.24f - r, soft), Edge(r - 0.15f, soft)) : 0.0f;
    const float hole = Edge(0.055f - std::hypot(x - 0.5f, y - 0.64f), soft);
    const Vec4 gold(1.0f, 0.8f, 0.2f, std::max(body, shackle));
    return Over(Vec4(ink.r, ink.g, ink.b, hole * body), gold);
  });
  return s;
}

std::shared_ptr<platform::Sprite> UISprites::Check() {
  static auto s = Paint(96, 96, [](float x, float y) {
    const float soft = 1.5f / 96;
    // Distance to the two strokes of a tick, on a green disc.
    auto segment = [](float px, float py, float ax, float ay, float bx, float by) {
      const float vx = bx - ax, vy = by - ay;
      // How far along the stroke the nearest point lies; clamping it to 0 to 1 rounds the ends.
      // For (0.36, 0.60) on the first stroke t is 0.5 and the distance 0.
      const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
      return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
    };
    const float d = std::min(segment(x, y, 0.28f, 0.52f, 0.44f, 0.68f), segment(x, y, 0.44f, 0.68f, 0.74f, 0.34f));
    const float disc = Edge(0.48f - std::hypot(x - 0.5f, y - 0.5f), soft);
    return Over(Vec4(1, 1, 1, Edge(0.07f - d, soft)), Vec4(0.35f, 0.85f, 0.4f, disc));
  });
  return s;
}

/// A soft sunburst of alternating wedges, for the reveal of a new skin.
std::shared_ptr<platform::Sprite> UISprites::Sunburst() {
  static auto s = Paint(256, 256, [](float x, float y) {
    const float a = std::atan2(y - 0.5f, x - 0.5f);
    // Twelve sine periods round the circle make 12 bright and 12 dim wedges of 15 degrees each. A
    // whole number of periods hides the jump of atan2 from pi to -pi.
    const float wedge = std::sin(a * 12.0f) > 0.0f ? 1.0f : 0.0f;
    // Reaches 0 at radius 0.5, so the corners of the square stay clear.
    const float fade = std::clamp(1.0f - std::hypot(x - 0.5f, y - 0.5f) * 2.0f, 0.0f, 1.0f);
    return Vec4(1.0f, 0.95f, 0.7f, (0.35f + 0.45f * wedge) * fade);
  });
  return s;
}

}  // namespace game
