/*
 * Builds meshes from simple shapes by appending to shared position, normal, uv, weight and index
 * arrays. The curved shapes describe themselves as functions of u and v, which Surface samples on
 * a grid; flat ends go through Cap. Vertex normalises the normals and Triangle uses them to settle
 * the winding, so shapes supply outward normals and need not care about corner order. BeginSubMesh
 * goes before the triangles of its range, and Build closes the last range and copies everything
 * into a Mesh.
 */
#include "platform/render/internal/MeshBuilder.h"

#include <cmath>

namespace platform {

namespace {
constexpr float kTau = 6.28318530718f;
}

uint32_t MeshBuilder::Vertex(const Vec3& p, const Vec3& n, const Vec2& uv, const BoneWeight* w) {
  m_Positions.push_back(p);
  const float len = glm::length(n);
  m_Normals.push_back(len > 1e-9f ? n / len : kUp);
  m_Uvs.push_back(uv);
  if (w) {
    // Weights begin with the first weighted vertex, so earlier ones are filled in with the
    // default, full weight on bone 0. With three unweighted vertices before this one, the list
    // grows to 3 and then takes this weight as its fourth.
    m_Weights.resize(m_Positions.size() - 1);
    m_Weights.push_back(*w);
  } else if (!m_Weights.empty()) {
    // Once weights exist, an unweighted vertex needs an entry too, or later weights would slip to
    // the wrong vertices.
    m_Weights.push_back(BoneWeight{});
  }
  return static_cast<uint32_t>(m_Positions.size() - 1);
}

// Adds a triangle facing the way its vertex normals point, whatever order the corners come in. The
// three indices must already have been returned by Vertex.
void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  const Vec3 face = glm::cross(m_Positions[b] - m_Positions[a], m_Positions[c] - m_Positions[a]);
  if (glm::length(face) < 1e-12f) return;  // degenerate (pole of a sphere)
  const Vec3 n = m_Normals[a] + m_Normals[b] + m_Normals[c];
  // Clockwise seen from outside means (b - a) x (c - a) points outwards.
  if (glm::dot(face, n) < 0.0f) std::swap(b, c);
  m_Indices.insert(m_Indices.end(), {a, b, c});
}

void MeshBuilder::BeginSubMesh() {
  const uint32_t start = static_cast<uint32_t>(m_Indices.size());
  if (!m_SubMeshes.empty()) m_SubMeshes.back().indexCount = start - m_SubMeshes.back().indexStart;
  // A range that received no triangles is reused, so two calls in a row leave no empty sub-mesh
  // behind.
  if (!m_SubMeshes.empty() && m_SubMeshes.back().indexCount == 0) {
    m_SubMeshes.back().indexStart = start;
    return;
  }
  m_SubMeshes.push_back({start, 0});
}

// Samples a grid of (uSeg + 1) x (vSeg + 1) vertices and joins neighbours with quads. Both counts
// must be at least 1, since they are divisors. A closed shape gets separate vertices at u = 0 and
// u = 1, so the texture can end and restart at the seam.
void MeshBuilder::Surface(int uSeg, int vSeg, const std::function<Vec3(float, float)>& point,
                          const std::function<Vec3(float, float, const Vec3&)>& normal,
                          const std::function<BoneWeight(const Vec3&)>& weights) {
  const uint32_t first = static_cast<uint32_t>(m_Positions.size());
  for (int j = 0; j <= vSeg; ++j) {
    for (int i = 0; i <= uSeg; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(uSeg);
      const float v = static_cast<float>(j) / static_cast<float>(vSeg);
      const Vec3 p = point(u, v);
      BoneWeight w;
      if (weights) w = weights(p);
      Vertex(p, normal(u, v, p), Vec2(u, v), weights ? &w : nullptr);
    }
  }
  const uint32_t row = static_cast<uint32_t>(uSeg + 1);
  for (int j = 0; j < vSeg; ++j)
    for (int i = 0; i < uSeg; ++i) {
      // With uSeg = 8 a row holds 9 vertices, so cell i = 2, j = 1 starts at first + 11 and its
      // corners are +11, +12, +21 and +20.
      const uint32_t a = first + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      Quad(a, a + 1, a + row + 1, a + row);
    }
}

// Closes a ring with a fan around its average point. The ring's points are added again as new
// vertices, so the cap keeps its flat normal and a hard edge against the side. The ring has to be
// in order around the centre; fewer than three points add nothing.
void MeshBuilder::Cap(const std::vector<Vec3>& ring, const Vec3& normal,
                      const std::function<BoneWeight(const Vec3&)>& weights) {
  if (ring.size() < 3) return;
  Vec3 c(0.0f);
  for (const Vec3& p : ring) c += p;
  c /= static_cast<float>(ring.size());
  BoneWeight w;
  if (weights) w = weights(c);
  const uint32_t center = Vertex(c, normal, Vec2(0.5f), weights ? &w : nullptr);
  const uint32_t first = static_cast<uint32_t>(m_Positions.size());
  for (const Vec3& p : ring) {
    if (weights) w = weights(p);
    const Vec3 d = p - c;
    // The texture is laid flat along x and z at one repeat per unit, so a ring of radius 0.5 just
    // fills it.
    Vertex(p, normal, Vec2(0.5f) + Vec2(d.x, d.z), weights ? &w : nullptr);
  }
  for (size_t i = 0; i < ring.size(); ++i)
    Triangle(center, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % ring.size()));
}

// Adds four vertices for each face instead of sharing the 8 corners, so every face has its own
// normal and uvs. half is measured from the centre to a face.
void MeshBuilder::Box(const Vec3& center, const Vec3& half, const std::function<BoneWeight(const Vec3&)>& weights) {
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      Vec3 n(0.0f);
      n[axis] = static_cast<float>(sign);
      // The two axes across the face follow in cyclic order: for x they are y and z, for y they
      // are z and x.
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      uint32_t idx[4];
      const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        Vec3 p = center;
        p[axis] += half[axis] * static_cast<float>(sign);
        p[ua] += half[ua] * us[k];
        p[va] += half[va] * vs[k];
        BoneWeight w;
        if (weights) w = weights(p);
        // Each face shows the whole texture once, upright on the side faces (v down).
        const float a = us[k] * 0.5f + 0.5f, b = vs[k] * 0.5f + 0.5f;
        // On x faces a follows y and b follows z; on z faces a follows x and b follows y.
        // Subtracting the y one from 1 puts v = 0 at the top.
        const Vec2 uv = axis == 0 ? Vec2(b, 1.0f - a) : axis == 1 ? Vec2(b, a) : Vec2(a, 1.0f - b);
        idx[k] = Vertex(p, n, uv, weights ? &w : nullptr);
      }
      Quad(idx[0], idx[1], idx[2], idx[3]);
    }
  }
}

// v climbs from the bottom pole (0) through the equator (0.5) to the top pole (1), while u goes
// once around.
void MeshBuilder::Ellipsoid(const Vec3& center, const Vec3& radii, int segments, int rings,
                            const std::function<BoneWeight(const Vec3&)>& weights) {
  Surface(
      segments, rings,
      [&](float u, float v) {
        const float phi = u * kTau, theta = v * 3.14159265f;
        return center +
               radii * Vec3(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
      },
      [&](float, float, const Vec3& p) { return (p - center) / (radii * radii); }, weights);
}

void MeshBuilder::Capsule(const Vec3& a, const Vec3& b, float radius, int segments,
                          const std::function<BoneWeight(const Vec3&)>& weights) {
  // Coinciding ends have no direction, so up stands in and the shape becomes a sphere.
  const Vec3 axis = glm::length(b - a) > 1e-6f ? glm::normalize(b - a) : kUp;
  // The cross product with up shrinks to nothing as the axis nears vertical, hence the switch to
  // kRight.
  const Vec3 side = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, kUp)) : kRight;
  const Vec3 side2 = glm::cross(axis, side);
  const int half = segments / 2;
  // v runs over: bottom hemisphere (half rings), the straight part, the top hemisphere.
  const int rings = half * 2 + 1;
  auto ringPoint = [&](float u, float v, Vec3* centerOut) {
    const float phi = u * kTau;
    const float t = v * static_cast<float>(rings);
    Vec3 c;
    float r, h;
    // Neighbouring branches give the same ring at t = half and t = half + 1, so it does not matter
    // which one rounding picks.
    if (t <= static_cast<float>(half)) {
      const float ang = (t / static_cast<float>(half)) * 1.5707963f;  // 0 at the bottom pole
      c = a;
      r = std::sin(ang) * radius;
      h = -std::cos(ang) * radius;
    } else if (t <= static_cast<float>(half + 1)) {
      const float s = t - static_cast<float>(half);
      c = a + (b - a) * s;
      r = radius;
      h = 0.0f;
    } else {
      const float ang = ((t - static_cast<float>(half + 1)) / static_cast<float>(half)) * 1.5707963f;
      c = b;
      r = std::cos(ang) * radius;
      h = std::sin(ang) * radius;
    }
    if (centerOut) *centerOut = c;
    return c + axis * h + (side * std::cos(phi) + side2 * std::sin(phi)) * r;
  };
  Surface(
      segments, rings, [&](float u, float v) { return ringPoint(u, v, nullptr); },
      [&](float u, float v, const Vec3& p) {
        Vec3 c;
        ringPoint(u, v, &c);
        // c is the end's centre on a hemisphere and the nearest point of the axis on the straight
        // part, so the offset points straight out in both.
        return p - c;
      },
      weights);
}

void MeshBuilder::Cylinder(const Vec3& base, float height, float r0, float r1, int segments, bool caps,
                           const std::function<BoneWeight(const Vec3&)>& weights) {
  // The upward part of the side normal. With r0 = 1, r1 = 0 and height 1 it is 1, which leans the
  // normal 45 degrees up; equal radii give 0.
  const float slope = (r0 - r1) / std::max(height, 1e-6f);
  Surface(
      segments, 1,
      [&](float u, float v) {
        const float r = r0 + (r1 - r0) * v;
        return base + Vec3(std::cos(u * kTau) * r, v * height, std::sin(u * kTau) * r);
      },
      [&](float u, float, const Vec3&) { return Vec3(std::cos(u * kTau), slope, std::sin(u * kTau)); }, weights);
  if (!caps) return;
  std::vector<Vec3> bottom, top;
  for (int i = 0; i < segments; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(segments) * kTau;
    bottom.push_back(base + Vec3(std::cos(a) * r0, 0.0f, std::sin(a) * r0));
    top.push_back(base + Vec3(std::cos(a) * r1, height, std::sin(a) * r1));
  }
  Cap(bottom, -kUp, weights);
  // A cone that ends in a point has no top to close.
  if (r1 > 1e-5f) Cap(top, kUp, weights);
}

std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  mesh->vertices() = m_Positions;
  mesh->normals() = m_Normals;
  mesh->uv() = m_Uvs;
  if (!m_Weights.empty()) {
    m_Weights.resize(m_Positions.size());
    mesh->boneWeights() = m_Weights;
    mesh->bindposes() = m_Bindposes;
  }
  mesh->indices() = m_Indices;
  if (!m_SubMeshes.empty())
    m_SubMeshes.back().indexCount = static_cast<uint32_t>(m_Indices.size()) - m_SubMeshes.back().indexStart;
  mesh->subMeshes() = m_SubMeshes;
  mesh->MarkChanged();
  return mesh;
}

}  // namespace platform
