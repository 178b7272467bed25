#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

/// Collects vertices and triangles for the procedural meshes. Triangles are turned to wind
/// clockwise seen from the side their vertex normals face, so generators need not care.
class MeshBuilder {
 public:
  uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv = Vec2(0.0f), const BoneWeight* w = nullptr);
  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  /// Starts a new sub-mesh (material slot) for the triangles that follow.
  void BeginSubMesh();

  /// A grid surface: `point(u, v)` in [0,1]² gives position, `normal` its outward normal;
  /// `weights` (optional) its bone weights. Seams are duplicated (uv continuity).
  void Surface(int uSegments, int vSegments, const std::function<Vec3(float, float)>& point,
               const std::function<Vec3(float, float, const Vec3&)>& normal,
               const std::function<BoneWeight(const Vec3&)>& weights = nullptr);
  /// Flat polygon cap (fan) with the given outward normal.
  void Cap(const std::vector<Vec3>& ring, const Vec3& normal,
           const std::function<BoneWeight(const Vec3&)>& weights = nullptr);
  /// Box faces around `center` with half sizes, outward normals.
  void Box(const Vec3& center, const Vec3& half, const std::function<BoneWeight(const Vec3&)>& weights = nullptr);
  /// Ellipsoid (sphere when radii are equal) around `center`.
  void Ellipsoid(const Vec3& center, const Vec3& radii, int segments, int rings,
                 const std::function<BoneWeight(const Vec3&)>& weights = nullptr);
  /// Capsule between two points.
  void Capsule(const Vec3& a, const Vec3& b, float radius, int segments,
               const std::function<BoneWeight(const Vec3&)>& weights = nullptr);
  /// Open or closed cylinder/cone between two heights along Y around `base`.
  void Cylinder(const Vec3& base, float height, float radiusBottom, float radiusTop, int segments, bool caps,
                const std::function<BoneWeight(const Vec3&)>& weights = nullptr);

  std::shared_ptr<Mesh> Build(const std::string& name);
  void SetBindposes(std::vector<Mat4> bindposes) { m_Bindposes = std::move(bindposes); }
  bool skinned() const { return !m_Weights.empty(); }

 private:
  std::vector<Vec3> m_Positions, m_Normals;
  std::vector<Vec2> m_Uvs;
  std::vector<BoneWeight> m_Weights;
  std::vector<Mat4> m_Bindposes;
  std::vector<uint32_t> m_Indices;
  std::vector<SubMesh> m_SubMeshes;
};

}  // namespace platform
