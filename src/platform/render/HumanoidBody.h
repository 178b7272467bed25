#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Humanoid.h"

namespace platform {

class Material;
class Mesh;
class Scene;
class SkinnedMeshRenderer;
class Transform;

/// A character's body: the shared humanoid skeleton under a root and a skinned mesh bound to
/// it on a child object, the way every character, skin, demo and benchmark is put together.
struct HumanoidBody {
  HumanoidBones bones{};
  SkinnedMeshRenderer* renderer = nullptr;

  /// Builds the skeleton under `root` and the body object `bodyName` below it, skinned to
  /// the skeleton (bounds of the character body, measured from the hips).
  static HumanoidBody Build(Scene& scene, Transform& root, std::shared_ptr<Mesh> mesh,
                            std::vector<std::shared_ptr<Material>> materials, const std::string& bodyName = "Body");
};

}  // namespace platform
