#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

/// Collider from vertex/index data in the object's local frame (triangles, three indices
/// each). Convex: the hull of the vertices. Non-convex (triangle mesh) is for static
/// geometry; on a Rigidbody the hull is used.
class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  /// Takes the mesh (local frame, metres) by value; see SetMesh for what is refused.
  MeshCollider(std::vector<Vec3> vertices, std::vector<uint32_t> indices, bool convex)
      : m_Vertices(std::move(vertices)), m_Indices(std::move(indices)), m_Convex(convex) {}

  /// The mesh as given.
  const std::vector<Vec3>& vertices() const { return m_Vertices; }
  const std::vector<uint32_t>& indices() const { return m_Indices; }
  /// Indices out of range or a count that is not a multiple of three are rejected (logged).
  void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  bool convex() const { return m_Convex; }
  void SetConvex(bool convex);

  Shape Describe() const override;

 private:
  std::vector<Vec3> m_Vertices;
  std::vector<uint32_t> m_Indices;
  bool m_Convex = false;
};

}  // namespace platform
