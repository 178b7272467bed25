#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Holds the shared mesh that the MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  /// Holds `mesh` (shared; null draws nothing).
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}
  /// The mesh the renderer draws.
  std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace platform
