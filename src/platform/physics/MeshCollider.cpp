/*
 * Owns a triangle mesh for collision. SetMesh checks all indices before it moves anything in, so a
 * rejected mesh leaves the old one in place and ShapeChanged uncalled.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"

namespace platform {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  if (indices.size() % 3 != 0) {
    Log::Warning("MeshCollider: index count is not a multiple of three; mesh ignored");
    return;
  }
  for (uint32_t i : indices) {
    if (i >= vertices.size()) {
      Log::Warning("MeshCollider: index out of range; mesh ignored");
      return;
    }
  }
  m_Vertices = std::move(vertices);
  m_Indices = std::move(indices);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  m_Convex = convex;
  ShapeChanged();
}

Collider::Shape MeshCollider::Describe() const {
  Shape s;
  s.kind = Shape::Kind::Mesh;
  s.convex = m_Convex;
  // These point into this collider's own arrays, so the Shape must not outlive it.
  s.vertices = &m_Vertices;
  s.indices = &m_Indices;
  return s;
}

}  // namespace platform
