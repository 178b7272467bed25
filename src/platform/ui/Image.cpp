/*
 * Turns an image into textured quads in the local units of its rectangle. Populate picks a builder
 * by type, and each builder takes texture, uv rectangle and pixel size from UISpriteGeometry.
 * Simple stretches or fits the whole sprite, Sliced cuts it along its borders, and Filled shows a
 * part of the rectangle with the matching part of the sprite.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIMesh.h"
#include "platform/ui/UISpriteGeometry.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

Vec2 MapUv(const UIRect& r, const UIRect& uv, const Vec2& p) {
  const Vec2 f = (p - r.min()) / r.size();
  return uv.min() + f * uv.size();
}

// Where a ray from the centre at `angle` (radians, 0 = right, counter-clockwise) leaves `r`.
Vec2 EdgePoint(const UIRect& r, float angle) {
  const Vec2 c = r.center(), h = r.size() * 0.5f;
  const Vec2 d(std::cos(angle), std::sin(angle));
  // The ray leaves through the side it reaches first, hence the smaller distance below. A
  // direction almost parallel to a side gets a huge distance instead of a division by zero.
  const float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e30f;
  const float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}

}  // namespace

void Image::Populate(UIMesh& mesh, const Vec4& colour) const {
  switch (type) {
    case Type::Simple:
      PopulateSimple(mesh, colour);
      break;
    case Type::Sliced:
      PopulateSliced(mesh, colour);
      break;
    case Type::Filled:
      PopulateFilled(mesh, colour);
      break;
  }
}

void Image::PopulateSimple(UIMesh& mesh, const Vec4& colour) const {
  const UISpriteGeometry g = UISpriteGeometry::Of(sprite.get());
  UIRect r = rectTransform().rect();
  // Fits only when every size is positive, as the aspect ratios divide by the heights.
  if (preserveAspect && g.pixelSize.x > 0.0f && g.pixelSize.y > 0.0f && r.width > 0.0f && r.height > 0.0f) {
    const float spriteAspect = g.pixelSize.x / g.pixelSize.y;
    const float rectAspect = r.width / r.height;
    const Vec2 c = r.center();
    // The wider shape keeps the full width: a 200 x 100 sprite in a 100 x 100 rectangle has aspect
    // 2 against 1, so it is drawn 100 x 50 around the centre.
    if (spriteAspect > rectAspect) {
      const float h = r.width / spriteAspect;
      r = {r.x, c.y - h * 0.5f, r.width, h};
    } else {
      const float w = r.height * spriteAspect;
      r = {c.x - w * 0.5f, r.y, w, r.height};
    }
  }
  mesh.AddRect(r, g.uv, colour, g.texture);
}

// Nine quads: the corners keep their size, the edges stretch along one axis, the centre
// along both. Borders shrink in proportion when the rectangle is too small for them.
void Image::PopulateSliced(UIMesh& mesh, const Vec4& colour) const {
  const UISpriteGeometry g = UISpriteGeometry::Of(sprite.get());
  const UIRect r = rectTransform().rect();
  if (sliceBorder == Vec4(0.0f) || !sprite) {
    mesh.AddRect(r, g.uv, colour, g.texture);
    return;
  }
  // A multiplier of zero or less counts as 1.
  const float ppu = pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f;
  Vec4 b = sliceBorder / ppu;  // left, bottom, right, top in canvas units
  // Opposite borders that do not fit shrink by one common factor, so they meet instead of
  // crossing: 30 + 30 in a width of 40 gives 40 / 60, which makes each 20.
  const float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
  const float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
  b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;

  const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  // The texture is cut at the unscaled border, so a shrunk corner still shows its whole part of
  // the sprite. A border of 16 in a sprite 64 pixels wide takes a quarter of the uv width.
  const Vec2 uvBorder = Vec2(sliceBorder.x, sliceBorder.y) / g.pixelSize * g.uv.size();
  const Vec2 uvBorderMax = Vec2(sliceBorder.z, sliceBorder.w) / g.pixelSize * g.uv.size();
  const float us[4] = {g.uv.x, g.uv.x + uvBorder.x, g.uv.x + g.uv.width - uvBorderMax.x, g.uv.x + g.uv.width};
  const float vs[4] = {g.uv.y, g.uv.y + uvBorder.y, g.uv.y + g.uv.height - uvBorderMax.y, g.uv.y + g.uv.height};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      mesh.AddRect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                   {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, colour, g.texture);
}

void Image::PopulateFilled(UIMesh& mesh, const Vec4& colour) const {
  const UISpriteGeometry g = UISpriteGeometry::Of(sprite.get());
  const UIRect r = rectTransform().rect();
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    const bool h = fillMethod == FillMethod::Horizontal;
    // Origin Left/Bottom fills from the min side, Right/Top from the max side.
    const bool fromMax = h ? fillOrigin == FillOrigin::Right : fillOrigin == FillOrigin::Top;
    UIRect part = r, uv = g.uv;
    if (h) {
      part.width = r.width * amount;
      uv.width = g.uv.width * amount;
      // Rectangle and uv move together, so the sprite is uncovered rather than squeezed: 0.25 of a
      // width of 100 from the right draws 75 to 100 with the last quarter of the texture.
      if (fromMax) part.x = r.x + r.width - part.width, uv.x = g.uv.x + g.uv.width - uv.width;
    } else {
      part.height = r.height * amount;
      uv.height = g.uv.height * amount;
      if (fromMax) part.y = r.y + r.height - part.height, uv.y = g.uv.y + g.uv.height - uv.height;
    }
    mesh.AddRect(part, uv, colour, g.texture);
    return;
  }

  // Radial: a fan of triangles from the centre, cut at the rectangle's corners so that
  // every piece has straight edges.
  float start = 0.0f;
  switch (fillOrigin) {
    case FillOrigin::Right:
      start = 0.0f;
      break;
    case FillOrigin::Top:
      start = kPi * 0.5f;
      break;
    case FillOrigin::Left:
      start = kPi;
      break;
    case FillOrigin::Bottom:
      start = kPi * 1.5f;
      break;
  }
  // Angles grow counter-clockwise, so a clockwise fill has a negative sweep: 0.25 from Top runs
  // from 90 degrees to 0.
  const float sweep = amount * 2.0f * kPi * (fillClockwise ? -1.0f : 1.0f);
  // Cuts are angles relative to start, beginning at 0 and ending at sweep.
  std::vector<float> cuts{0.0f};
  const Vec2 h = r.size() * 0.5f;
  // Taken from the real half sizes, since the corners of a rectangle that is not square are not at
  // 45 degrees. The order is upper right, upper left, lower left, lower right.
  const float cornerAngles[4] = {std::atan2(h.y, h.x), kPi - std::atan2(h.y, h.x), kPi + std::atan2(h.y, h.x),
                                 2.0f * kPi - std::atan2(h.y, h.x)};
  // The sweep can run below 0 or past a full turn, so each corner is also tried one turn either
  // way. Counter-clockwise from Bottom (270 degrees), a corner at 45 is met at 45 + 360 - 270 =
  // 135. The strict comparisons leave out corners exactly on either end, which would only add
  // empty pieces.
  for (int turn = -1; turn <= 1; ++turn)
    for (float a : cornerAngles) {
      const float rel = a + static_cast<float>(turn) * 2.0f * kPi - start;
      if ((sweep > 0.0f && rel > 0.0f && rel < sweep) || (sweep < 0.0f && rel < 0.0f && rel > sweep))
        cuts.push_back(rel);
    }
  cuts.push_back(sweep);
  // Sorted in the direction of the sweep, so that neighbouring cuts bound one piece.
  std::sort(cuts.begin(), cuts.end(), [&](float a, float b) { return sweep > 0.0f ? a < b : a > b; });
  const Vec2 c = r.center();
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const Vec2 p0 = EdgePoint(r, start + cuts[i]), p1 = EdgePoint(r, start + cuts[i + 1]);
    // A triangle passed as a quad by repeating its last corner.
    mesh.AddQuad({c, p0, p1, p1}, {MapUv(r, g.uv, c), MapUv(r, g.uv, p0), MapUv(r, g.uv, p1), MapUv(r, g.uv, p1)},
                 colour, g.texture);
  }
}

}  // namespace platform
