/*
 * Builds meshes from formulas: plain shapes, a skinned character and the accessories it wears.
 * Shape functions fill a local MeshBuilder and return what its Build gives, so no state passes
 * between calls. The character hangs on two sources: BindWorldPositions gives the bone places used
 * for weights, bind poses and accessory offsets, and BodyPoint gives the torso surface that the
 * visor, the eyes and the cap's normals also follow. A change to the body profile therefore moves
 * those parts as well, while sizes written as plain numbers stay put.
 */
#include "platform/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Humanoid.h"
#include "platform/render/internal/MeshBuilder.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTau = 6.28318530718f;

// Bind-pose position of every humanoid bone relative to the character root.
std::array<Vec3, kHumanoidBoneCount> BindWorldPositions() {
  std::array<Vec3, kHumanoidBoneCount> out{};
  for (int i = 0; i < kHumanoidBoneCount; ++i) {
    const auto bone = static_cast<HumanoidBone>(i);
    // A parent must have a lower index than its children: its sum is read from out here, and a
    // later parent would still read as zero. Only offsets are added, so the bind pose has no bone
    // rotations.
    const int parent = HumanoidBoneParent(bone);
    out[static_cast<size_t>(i)] =
        HumanoidBindLocalPosition(bone) + (parent < 0 ? Vec3(0.0f) : out[static_cast<size_t>(parent)]);
  }
  return out;
}

BoneWeight Single(HumanoidBone b) {
  BoneWeight w;
  w.boneIndex = {static_cast<uint8_t>(b), 0, 0, 0};
  w.weight = {1.0f, 0.0f, 0.0f, 0.0f};
  return w;
}

// Smoothstep between two bones: the slope is zero at both ends, so a blend band joins its
// neighbours without a crease. The weights add up to 1; t = 0.25 gives 0.84 for a and 0.16 for b.
BoneWeight Blend(HumanoidBone a, HumanoidBone b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  t = t * t * (3.0f - 2.0f * t);
  BoneWeight w;
  w.boneIndex = {static_cast<uint8_t>(a), static_cast<uint8_t>(b), 0, 0};
  w.weight = {1.0f - t, t, 0.0f, 0.0f};
  return w;
}

// The bean's surface: radius profile over height and a slightly flattened depth.
constexpr float kBodyBottom = 0.30f, kBodyTop = 1.20f;
float BodyRadius(float y) {
  // t runs from 0 at the bottom to 1 at the top. The clamp keeps heights beyond either end at the
  // closed tip, where the radius falls to about zero.
  const float t = std::clamp((y - kBodyBottom) / (kBodyTop - kBodyBottom), 0.0f, 1.0f);
  // Round at both ends, a touch wider low down (a bean, not a pill).
  const float bottomRound = std::sqrt(std::max(0.0f, 1.0f - std::pow(std::max(0.0f, 0.28f - t) / 0.28f, 2.0f)));
  // Rounding starts at t = 0.62, which is y = 0.858, and the lower end is round up to t = 0.28, y
  // = 0.552. Between them both factors are 1 and only the sine term shapes the side. The inner max
  // keeps rounding errors from giving sqrt a negative value.
  const float topRound = std::sqrt(std::max(0.0f, 1.0f - std::pow(std::max(0.0f, t - 0.62f) / 0.38f, 2.0f)));
  return 0.30f * bottomRound * topRound * (1.0f + 0.05f * std::sin(t * kPi * 0.9f + 0.4f));
}
constexpr float kBodyDepth = 0.86f;  // z radius relative to x radius
Vec3 BodyPoint(float angle, float y, float inflate = 0.0f) {
  // The depth factor applies to the inflated radius too, so an inflate of 0.018 stands off 0.018
  // at the sides but only about 0.015 at the front.
  const float r = BodyRadius(y) + inflate;
  return Vec3(std::sin(angle) * r, y, std::cos(angle) * r * kBodyDepth);  // angle 0 faces +Z
}
// Takes the normal from the cross product of two small surface steps, so it follows any change to
// BodyRadius. The step e serves as radians around and metres up; the height step is cut off at the
// ends of the body.
Vec3 BodyNormal(float angle, float y) {
  const float e = 0.004f;
  const Vec3 du = BodyPoint(angle + e, y) - BodyPoint(angle - e, y);
  const Vec3 dv = BodyPoint(angle, std::min(y + e, kBodyTop)) - BodyPoint(angle, std::max(y - e, kBodyBottom));
  Vec3 n = glm::cross(du, dv);
  const Vec3 out = BodyPoint(angle, y) - Vec3(0.0f, y, 0.0f);
  // The sign of the cross product depends on the order of the steps, so it is turned to point away
  // from the vertical axis.
  if (glm::dot(n, out) < 0.0f) n = -n;
  // At the tips the radius is near zero and the step around vanishes, which leaves nothing to
  // normalize. Straight up or down is used instead, split at the middle height of 0.75.
  if (glm::length(n) < 1e-6f) return y > 0.75f ? kUp : -kUp;
  return glm::normalize(n);
}

// Relies on bones 0 to 3 being hips, spine, chest and head, in rising height. Each band starts
// 0.05 above its lower bone and ends with full weight on the upper one, where the next band
// begins, so the weights have no jump.
BoneWeight TorsoWeight(const Vec3& p) {
  const auto pos = BindWorldPositions();
  const float hips = pos[0].y, spine = pos[1].y, chest = pos[2].y, head = pos[3].y;
  if (p.y <= hips + 0.05f) return Single(HumanoidBone::Hips);
  if (p.y <= spine + 0.05f)
    return Blend(HumanoidBone::Hips, HumanoidBone::Spine, (p.y - hips - 0.05f) / (spine - hips));
  if (p.y <= chest + 0.05f)
    return Blend(HumanoidBone::Spine, HumanoidBone::Chest, (p.y - spine - 0.05f) / (chest - spine));
  // This band is 0.05 shorter so that it reaches full Head weight at the head bone itself; Blend's
  // clamp holds everything above it there.
  return Blend(HumanoidBone::Chest, HumanoidBone::Head, (p.y - chest - 0.05f) / (head - chest - 0.05f));
}

// A limb: capsule from a bone to its child's end, weights blended across the joint.
void Limb(MeshBuilder& b, HumanoidBone upper, HumanoidBone lower, HumanoidBone end, float radius) {
  const auto pos = BindWorldPositions();
  const Vec3 a = pos[static_cast<size_t>(upper)], j = pos[static_cast<size_t>(lower)],
             e = pos[static_cast<size_t>(end)];
  b.Capsule(a, e, radius, 6, [&](const Vec3& p) {
    // Position along the limb as a share of its length, 0 at the upper bone and 1 at the end bone.
    // The two must not coincide, since their distance is the divisor. The end bone gives only a
    // position and gets no weight.
    const float along = glm::dot(p - a, glm::normalize(e - a)) / glm::length(e - a);
    const float jointAt = glm::length(j - a) / glm::length(e - a);
    // The band spans 0.12 of the limb's length on each side of the joint: at the joint itself t is
    // 0.5 and both bones pull equally.
    return Blend(upper, lower, (along - jointAt + 0.12f) / 0.24f);
  });
}

}  // namespace

std::shared_ptr<Mesh> ProceduralMeshes::Box(const Vec3& size) {
  MeshBuilder b;
  b.Box(Vec3(0.0f), size * 0.5f);
  return b.Build("Box");
}

std::shared_ptr<Mesh> ProceduralMeshes::HexagonPrism(float radius, float height, float bevel) {
  MeshBuilder b;
  // Keeps the wall and the top face from turning inside out. With radius 1 and height 0.3, a bevel
  // of 0.5 becomes 0.15, leaving a wall from -0.15 to -0.3.
  bevel = std::clamp(bevel, 0.0f, std::min(radius * 0.5f, height * 0.5f));
  std::vector<Vec3> top, bottom;
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * kTau / 6.0f;
    const Vec3 dir(std::cos(a), 0.0f, std::sin(a));
    top.push_back(dir * (radius - bevel));
    bottom.push_back(dir * radius + Vec3(0.0f, -height, 0.0f));
  }
  b.Cap(top, kUp);
  b.Cap(bottom, -kUp);
  for (int i = 0; i < 6; ++i) {
    const float a0 = static_cast<float>(i) * kTau / 6.0f, a1 = static_cast<float>(i + 1) * kTau / 6.0f;
    const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    // One normal per side, halfway between its corners. Neighbouring sides add their own vertices
    // instead of sharing them, which keeps the edges hard.
    const Vec3 side = glm::normalize(d0 + d1);
    // Side length, equal to the radius in a regular hexagon. Used as the texture coordinate, it
    // keeps the texture scale independent of the tile's size.
    const float w = glm::length(d1 - d0) * radius;
    // Side wall.
    const uint32_t s0 = b.Vertex(d0 * radius + Vec3(0, -bevel, 0), side, Vec2(0, 0));
    const uint32_t s1 = b.Vertex(d1 * radius + Vec3(0, -bevel, 0), side, Vec2(w, 0));
    const uint32_t s2 = b.Vertex(d1 * radius + Vec3(0, -height, 0), side, Vec2(w, height));
    const uint32_t s3 = b.Vertex(d0 * radius + Vec3(0, -height, 0), side, Vec2(0, height));
    b.Quad(s0, s1, s2, s3);
    // Bevel between the top face and the wall.
    const Vec3 bn = glm::normalize(side + kUp);
    // The lower edge of this quad repeats the wall's top positions with another normal, so the two
    // must move together or a gap opens.
    const uint32_t t0 = b.Vertex(d0 * (radius - bevel), bn, Vec2(0, 0));
    const uint32_t t1 = b.Vertex(d1 * (radius - bevel), bn, Vec2(w, 0));
    const uint32_t t2 = b.Vertex(d1 * radius + Vec3(0, -bevel, 0), bn, Vec2(w, bevel));
    const uint32_t t3 = b.Vertex(d0 * radius + Vec3(0, -bevel, 0), bn, Vec2(0, bevel));
    b.Quad(t0, t1, t2, t3);
  }
  return b.Build("HexagonPrism");
}

std::shared_ptr<Mesh> ProceduralMeshes::Cylinder(float radius, float height, int segments) {
  MeshBuilder b;
  b.Cylinder(Vec3(0.0f, -height * 0.5f, 0.0f), height, radius, radius, std::max(3, segments), true);
  return b.Build("Cylinder");
}

std::shared_ptr<Mesh> ProceduralMeshes::Sphere(float radius, int segments, int rings) {
  MeshBuilder b;
  b.Ellipsoid(Vec3(0.0f), Vec3(radius), std::max(3, segments), std::max(2, rings));
  return b.Build("Sphere");
}

std::shared_ptr<Mesh> ProceduralMeshes::Capsule(float radius, float height, int segments) {
  MeshBuilder b;
  // Distance from the middle to each cap's centre: radius 0.5 and height 2 give 0.5. A height
  // below twice the radius gives 0, so both centres meet at the origin.
  const float half = std::max(0.0f, height * 0.5f - radius);
  // Clearing the lowest bit makes the segment count even: 21 becomes 20.
  b.Capsule(Vec3(0.0f, -half, 0.0f), Vec3(0.0f, half, 0.0f), radius, std::max(4, segments & ~1));
  return b.Build("Capsule");
}

std::shared_ptr<Mesh> ProceduralMeshes::Plane(float sizeX, float sizeZ) {
  MeshBuilder b;
  const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
  // Texture coordinates run in metres, so a larger plane repeats its texture instead of stretching
  // it.
  const uint32_t a = b.Vertex({-hx, 0, -hz}, kUp, {0, 0});
  const uint32_t c = b.Vertex({hx, 0, -hz}, kUp, {sizeX, 0});
  const uint32_t d = b.Vertex({hx, 0, hz}, kUp, {sizeX, sizeZ});
  const uint32_t e = b.Vertex({-hx, 0, hz}, kUp, {0, sizeZ});
  b.Quad(a, c, d, e);
  return b.Build("Plane");
}

std::shared_ptr<Mesh> ProceduralMeshes::CharacterBody() {
  MeshBuilder b;
  const auto pos = BindWorldPositions();
  std::vector<Mat4> bindposes;
  // The inverse of a pure translation is the opposite translation. The matrices are added in bone
  // order because the vertex weights refer to them by that index.
  for (const Vec3& p : pos) bindposes.push_back(glm::translate(Mat4(1.0f), -p));
  b.SetBindposes(bindposes);

  // Body: the bean, u around (starting at the back so the seam hides), v bottom to top.
  b.BeginSubMesh();
  // The BeginSubMesh calls must keep the order of CharacterPart, as those values serve as material
  // slots. The position and normal functions map u and v alike; change both together.
  b.Surface(
      24, 16, [](float u, float v) { return BodyPoint(u * kTau + kPi, kBodyBottom + v * (kBodyTop - kBodyBottom)); },
      [](float u, float v, const Vec3&) {
        return BodyNormal(u * kTau + kPi, kBodyBottom + v * (kBodyTop - kBodyBottom));
      },
      TorsoWeight);

  // Limbs: short arms with round hands, stubby legs with feet.
  b.BeginSubMesh();
  Limb(b, HumanoidBone::LeftUpperArm, HumanoidBone::LeftLowerArm, HumanoidBone::LeftHand, 0.062f);
  Limb(b, HumanoidBone::RightUpperArm, HumanoidBone::RightLowerArm, HumanoidBone::RightHand, 0.062f);
  for (HumanoidBone hand : {HumanoidBone::LeftHand, HumanoidBone::RightHand}) {
    const Vec3 p = pos[static_cast<size_t>(hand)] + Vec3(0.0f, -0.03f, 0.0f);
    // One full weight makes the hand turn rigidly with its bone, while the arm ends in the lower
    // arm's weight.
    const BoneWeight w = Single(hand);
    b.Ellipsoid(p, Vec3(0.075f), 7, 4, [w](const Vec3&) { return w; });
  }
  Limb(b, HumanoidBone::LeftUpperLeg, HumanoidBone::LeftLowerLeg, HumanoidBone::LeftFoot, 0.075f);
  Limb(b, HumanoidBone::RightUpperLeg, HumanoidBone::RightLowerLeg, HumanoidBone::RightFoot, 0.075f);
  for (HumanoidBone foot : {HumanoidBone::LeftFoot, HumanoidBone::RightFoot}) {
    // Shifted forward so that the long shape reaches further ahead of the ankle than behind it:
    // from -0.075 to 0.175 along Z.
    const Vec3 p = pos[static_cast<size_t>(foot)] + Vec3(0.0f, 0.025f, 0.05f);
    const BoneWeight w = Single(foot);
    b.Ellipsoid(p, Vec3(0.085f, 0.055f, 0.125f), 7, 4, [w](const Vec3&) { return w; });
  }

  // Visor: a big rounded plate on the front of the head, just off the body surface.
  const BoneWeight head = Single(HumanoidBone::Head);
  const auto onHead = [head](const Vec3&) { return head; };
  const float visorLow = 0.84f, visorHigh = 1.07f, visorHalfAngle = 0.95f;
  const auto visorShape = [&](float u, float v, float inflate) {
    // Rounded-rectangle outline: shrink the angle range towards the top and bottom.
    const float vv = v * 2.0f - 1.0f;
    const float width = std::sqrt(std::max(0.0f, 1.0f - std::pow(std::abs(vv), 3.0f)));
    // At mid height width is 1 and the plate spans the full 0.95 radians to each side. At the top
    // and bottom width is 0, which leaves 35 percent, about 0.33 radians.
    const float angle = (u * 2.0f - 1.0f) * visorHalfAngle * (0.35f + 0.65f * width);
    return BodyPoint(angle, visorLow + v * (visorHigh - visorLow), inflate);
  };
  b.BeginSubMesh();
  b.Surface(
      14, 6, [&](float u, float v) { return visorShape(u, v, 0.018f); },
      [&](float u, float v, const Vec3&) {
        // Repeats the outline of visorShape, so that each normal is taken at its vertex's own
        // angle. Both copies must change together.
        const float vv = v * 2.0f - 1.0f;
        const float width = std::sqrt(std::max(0.0f, 1.0f - std::pow(std::abs(vv), 3.0f)));
        return BodyNormal((u * 2.0f - 1.0f) * visorHalfAngle * (0.35f + 0.65f * width),
                          visorLow + v * (visorHigh - visorLow));
      },
      onHead);

  // Eyes: two tall ovals on the visor.
  b.BeginSubMesh();
  for (float side : {-1.0f, 1.0f}) {
    // Each eye is a disc in polar form: u goes around it and v from the centre to the rim. The
    // width is an angle and the height is in metres: 0.13 radians at a radius of about 0.32 is
    // some 0.04 m, less than the 0.058 m upwards, hence the tall oval.
    const float centerAngle = side * 0.30f, centerY = 0.965f;
    b.Surface(
        8, 3,
        [&](float u, float v) {
          const float phi = u * kTau;
          const float r = v;
          const float angle = centerAngle + std::cos(phi) * r * 0.13f;
          const float y = centerY + std::sin(phi) * r * 0.058f;
          // More inflate than the visor's 0.018, so the eyes lie in front of it and do not flicker
          // through.
          return BodyPoint(angle, y, 0.027f);
        },
        [&](float u, float v, const Vec3&) {
          return BodyNormal(centerAngle + std::cos(u * kTau) * v * 0.13f, centerY + std::sin(u * kTau) * v * 0.058f);
        },
        onHead);
  }
  return b.Build("CharacterBody");
}

Bounds ProceduralMeshes::CharacterBodyBoundsFromHips() {
  const float hipsY = BindWorldPositions()[0].y;
  // Subtracting the hips' height moves root space to hips space. The box is fixed, reaching 0.05
  // below the ground and 0.1 above the head as a margin.
  return Bounds::FromMinMax(Vec3(-0.45f, -hipsY - 0.05f, -0.4f), Vec3(0.45f, kBodyTop - hipsY + 0.1f, 0.45f));
}

std::shared_ptr<Mesh> ProceduralMeshes::TopHat() {
  MeshBuilder b;
  const float top = kBodyTop - BindWorldPositions()[3].y;  // head bone to the top of the head
  b.Cylinder(Vec3(0, top - 0.05f, 0), 0.03f, 0.27f, 0.27f, 28, true);
  // Starts 0.01 below the brim's upper face, so no gap shows between the two.
  b.Cylinder(Vec3(0, top - 0.03f, 0), 0.26f, 0.17f, 0.18f, 28, true);
  return b.Build("TopHat");
}

std::shared_ptr<Mesh> ProceduralMeshes::Crown() {
  MeshBuilder b;
  const float top = kBodyTop - BindWorldPositions()[3].y;
  const float base = top - 0.06f;
  b.Cylinder(Vec3(0, base, 0), 0.08f, 0.2f, 0.2f, 20, false);
  for (int i = 0; i < 5; ++i) {
    const float a = static_cast<float>(i) / 5.0f * kTau;
    // The spikes start 0.02 inside the 0.08 high band and slightly within its radius, which hides
    // their bases. The balls sit 0.01 above the tips and are large enough to cover them.
    const Vec3 p(std::cos(a) * 0.19f, base + 0.06f, std::sin(a) * 0.19f);
    b.Cylinder(p, 0.11f, 0.045f, 0.0f, 6, true);
    b.Ellipsoid(p + Vec3(0, 0.12f, 0), Vec3(0.025f), 6, 4);
  }
  return b.Build("Crown");
}

std::shared_ptr<Mesh> ProceduralMeshes::Horns() {
  MeshBuilder b;
  const float top = kBodyTop - BindWorldPositions()[3].y;
  for (float side : {-1.0f, 1.0f}) {
    // Curved horn: stacked cones bending outwards.
    Vec3 p(side * 0.15f, top - 0.08f, 0.02f);
    float r = 0.06f;
    for (int k = 0; k < 4; ++k) {
      const float h = 0.06f;
      const float r1 = r * 0.72f;
      b.Cylinder(p, h, r, r1, 10, k == 3);
      // Each piece rises by only 90 percent of its height, so it overlaps the next by 0.006. The
      // pieces stay upright; the curve comes from the sideways shift of 0.03 per step.
      p += Vec3(side * 0.03f, h * 0.9f, 0.0f);
      r = r1;
    }
    b.Cylinder(p, 0.05f, r, 0.0f, 10, true);
  }
  return b.Build("Horns");
}

std::shared_ptr<Mesh> ProceduralMeshes::Antenna() {
  MeshBuilder b;
  const float top = kBodyTop - BindWorldPositions()[3].y;
  b.Cylinder(Vec3(0, top - 0.02f, 0), 0.2f, 0.015f, 0.012f, 8, false);
  b.Ellipsoid(Vec3(0, top + 0.2f, 0), Vec3(0.05f), 12, 8);
  return b.Build("Antenna");
}

std::shared_ptr<Mesh> ProceduralMeshes::Cap() {
  MeshBuilder b;
  const float top = kBodyTop - BindWorldPositions()[3].y;
  // Dome over the top of the head, and a peak out front.
  b.Surface(
      24, 8,
      [&](float u, float v) {
        const float y = top - 0.1f + v * 0.1f;
        const float a = u * kTau;
        // y is measured from the head bone, but BodyRadius expects root space, so the bone's
        // height is added back. The extra 0.015 keeps the cloth outside the head.
        const float r = BodyRadius(y + BindWorldPositions()[3].y) + 0.015f;
        return Vec3(std::sin(a) * r, y + 0.012f, std::cos(a) * r * kBodyDepth);
      },
      [&](float u, float v, const Vec3&) {
        return BodyNormal(u * kTau, top - 0.1f + v * 0.1f + BindWorldPositions()[3].y);
      });
  b.Box(Vec3(0.0f, top - 0.09f, 0.27f), Vec3(0.17f, 0.012f, 0.09f));
  return b.Build("Cap");
}

std::shared_ptr<Mesh> ProceduralMeshes::Backpack() {
  MeshBuilder b;
  // Chest bone space: the back is -Z.
  b.Capsule(Vec3(-0.08f, -0.05f, -0.3f), Vec3(0.08f, -0.05f, -0.3f), 0.13f, 16);
  b.Box(Vec3(0.0f, -0.12f, -0.4f), Vec3(0.12f, 0.06f, 0.03f));
  return b.Build("Backpack");
}

}  // namespace platform
