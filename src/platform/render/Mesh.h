#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/GpuHandle.h"

namespace platform {

/// Up to four bones influencing one vertex (weights sum to 1; unused slots have weight 0).
struct BoneWeight {
  std::array<uint8_t, 4> boneIndex{0, 0, 0, 0};
  std::array<float, 4> weight{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A range of the index list drawn with one material slot.
struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

/// Triangle geometry shared by renderers (by shared_ptr). Front faces wind clockwise as seen
/// from outside (left-handed world, +Z forward). After editing the arrays call MarkChanged
/// so the GPU copy is refreshed. Skinned meshes carry bone weights and one bind pose per
/// bone (the inverse of the bone's mesh-space matrix in the bind pose).
class Mesh {
 public:
  Mesh() = default;
  /// Hands its GPU buffers back to the renderer.
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  /// For logs and tests.
  std::string name;

  /// The arrays, to edit (call MarkChanged afterwards) or to read: per-vertex positions
  /// (metres), normals, uvs and bone weights, one bind pose per bone, triangle indices
  /// (three a triangle) and the sub-mesh ranges of the indices.
  std::vector<Vec3>& vertices() { return m_Vertices; }
  std::vector<Vec3>& normals() { return m_Normals; }
  std::vector<Vec2>& uv() { return m_Uv; }
  std::vector<BoneWeight>& boneWeights() { return m_BoneWeights; }
  std::vector<Mat4>& bindposes() { return m_Bindposes; }
  std::vector<uint32_t>& indices() { return m_Indices; }
  std::vector<SubMesh>& subMeshes() { return m_SubMeshes; }
  const std::vector<Vec3>& vertices() const { return m_Vertices; }
  const std::vector<Vec3>& normals() const { return m_Normals; }
  const std::vector<Vec2>& uv() const { return m_Uv; }
  const std::vector<BoneWeight>& boneWeights() const { return m_BoneWeights; }
  const std::vector<Mat4>& bindposes() const { return m_Bindposes; }
  const std::vector<uint32_t>& indices() const { return m_Indices; }
  const std::vector<SubMesh>& subMeshes() const { return m_SubMeshes; }

  /// Sub-meshes (material slots), whether it carries skinning, and its triangles.
  int subMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
  bool isSkinned() const { return !m_BoneWeights.empty() && !m_Bindposes.empty(); }
  int triangleCount() const { return static_cast<int>(indexCount() / 3); }
  /// Indices drawn (still known once the arrays are freed).
  size_t indexCount() const { return m_Released ? m_ReleasedIndexCount : m_Indices.size(); }

  /// Off for meshes nothing reads once drawn (scenery): the renderer frees the vertex and
  /// index arrays after their first upload; bounds, sub-meshes and the index count stay.
  /// Skinned meshes always keep theirs (they are skinned on the CPU).
  bool keepData = true;
  /// Frees the arrays (the renderer calls it after uploading when keepData is off).
  void ReleaseData() const;

  /// Local bounding box of the vertices (kept by RecalculateBounds).
  const Bounds& bounds() const { return m_Bounds; }
  void RecalculateBounds();
  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  /// Fills missing normals/uvs, covers all indices with one sub-mesh when none is given,
  /// recomputes the bounds and bumps the version.
  void MarkChanged();
  uint64_t version() const { return m_Version; }

  /// GPU side, managed by the renderer.
  GpuHandle& gpu() const { return m_Gpu; }

 private:
  mutable std::vector<Vec3> m_Vertices, m_Normals;
  mutable std::vector<Vec2> m_Uv;
  std::vector<BoneWeight> m_BoneWeights;
  std::vector<Mat4> m_Bindposes;
  mutable std::vector<uint32_t> m_Indices;
  mutable bool m_Released = false;
  mutable size_t m_ReleasedIndexCount = 0;
  std::vector<SubMesh> m_SubMeshes;
  Bounds m_Bounds;
  uint64_t m_Version = 1;
  mutable GpuHandle m_Gpu;
};

}  // namespace platform
