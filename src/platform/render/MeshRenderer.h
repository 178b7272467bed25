#pragma once
#include <memory>

#include "platform/core/Object.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RendererComponent.h"

namespace platform {

class GameObject;

/// Draws the mesh of the MeshFilter on its object with its material slots.
class MeshRenderer : public RendererComponent {
 public:
  const Mesh* mesh() const override;
  Bounds bounds() const override;

  /// Adds a MeshFilter (when missing) and a MeshRenderer showing `mesh` with `material`.
  static MeshRenderer* Add(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

 private:
  mutable Ref<MeshFilter> m_Filter;
};

}  // namespace platform
