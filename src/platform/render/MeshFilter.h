#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Holds the shared mesh that the MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}
  std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace platform
