/*
 * Derives a mesh's missing data and manages its CPU arrays. Edits end in MarkChanged, whose higher
 * version shows that the GPU copy is stale; ReleaseData may later free the arrays, and the
 * destructor queues the GPU ids for deletion.
 */
#include "platform/render/Mesh.h"

namespace platform {

Mesh::~Mesh() { GpuHandle::Release(GpuHandle::Kind::Mesh, m_Gpu); }

void Mesh::RecalculateBounds() {
  if (m_Vertices.empty()) {
    m_Bounds = Bounds{};
    return;
  }
  // Starting from a vertex, not zero, keeps the origin out of the box.
  Vec3 lo = m_Vertices[0], hi = m_Vertices[0];
  for (const Vec3& v : m_Vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  m_Bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  m_Normals.assign(m_Vertices.size(), Vec3(0.0f));
  for (size_t i = 0; i + 2 < m_Indices.size(); i += 3) {
    const uint32_t a = m_Indices[i], b = m_Indices[i + 1], c = m_Indices[i + 2];
    if (a >= m_Vertices.size() || b >= m_Vertices.size() || c >= m_Vertices.size()) continue;
    // Clockwise front faces: (b - a) x (c - a) points out of the front.
    const Vec3 n = glm::cross(m_Vertices[b] - m_Vertices[a], m_Vertices[c] - m_Vertices[a]);
    // The cross product's length is twice the triangle's area, so larger triangles weigh more in
    // the sum.
    m_Normals[a] += n;
    m_Normals[b] += n;
    m_Normals[c] += n;
  }
  for (Vec3& n : m_Normals) {
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : kUp;
  }
}

void Mesh::ReleaseData() const {
  if (m_Released || isSkinned()) return;
  m_ReleasedIndexCount = m_Indices.size();
  m_Released = true;
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<Vec3>().swap(m_Vertices);
  std::vector<Vec3>().swap(m_Normals);
  std::vector<Vec2>().swap(m_Uv);
  std::vector<uint32_t>().swap(m_Indices);
}

void Mesh::MarkChanged() {
  m_Released = false;  // the arrays were written anew
  if (m_Normals.size() != m_Vertices.size()) RecalculateNormals();
  if (m_Uv.size() != m_Vertices.size()) m_Uv.resize(m_Vertices.size(), Vec2(0.0f));
  if (!m_BoneWeights.empty() && m_BoneWeights.size() != m_Vertices.size()) m_BoneWeights.resize(m_Vertices.size());
  if (m_SubMeshes.empty()) m_SubMeshes.push_back({0, static_cast<uint32_t>(m_Indices.size())});
  RecalculateBounds();
  ++m_Version;
}

}  // namespace platform
