/*
 * Finds the mesh to draw through the MeshFilter on the same object and places its bounds in the
 * world.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace platform {

const Mesh* MeshRenderer::mesh() const {
  MeshFilter* f = m_Filter.Get();
  // The lookup runs only while the cached reference is empty, so a filter added later is still
  // found.
  if (!f) {
    f = GetComponent<MeshFilter>();
    m_Filter = f;
  }
  return f ? f->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* m = mesh();
  const Mat4& world = transform().localToWorldMatrix();
  // Without a mesh the bounds shrink to a point at the object's position.
  if (!m) return Bounds{Vec3(world[3]), Vec3(0.0f)};
  return m->bounds().Transformed(world);
}

MeshRenderer* MeshRenderer::Add(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  MeshFilter* filter = go.GetComponent<MeshFilter>();
  if (!filter) filter = go.AddComponent<MeshFilter>();
  filter->sharedMesh = std::move(mesh);
  MeshRenderer* r = go.AddComponent<MeshRenderer>();
  r->SetSharedMaterial(material);
  return r;
}

}  // namespace platform
