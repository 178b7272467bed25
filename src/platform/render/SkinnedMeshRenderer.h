#pragma once
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/RendererComponent.h"

namespace platform {

/// How many bone weights per vertex to use (Auto: the mesh's, up to 4).
enum class SkinQuality { Auto, Bone1, Bone2, Bone4 };

/// Draws a skinned mesh deformed by bone transforms: bone i of the mesh's weights follows
/// the transform in slot i (an empty slot leaves those vertices in the bind pose under this
/// renderer's own transform). Skinning runs on the GPU.
class SkinnedMeshRenderer : public RendererComponent {
 public:
  /// The skinned mesh (shared; null draws nothing).
  std::shared_ptr<Mesh> sharedMesh;
  /// Bounds relative to the root bone (or to this object without one). When left empty,
  /// the mesh's bounds under this object are used.
  Bounds localBounds;
  /// Bounds from the skinned vertices every time they are asked for (exact for poses that
  /// leave the local bounds, at the cost of skinning on the CPU), instead of localBounds.
  bool updateWhenOffscreen = false;
  SkinQuality quality = SkinQuality::Auto;

  /// The bone transforms by slot (kept as handles; a destroyed one empties its slot), and how
  /// many slots there are.
  void SetBones(const std::vector<Transform*>& bones);
  size_t boneCount() const { return m_Bones.size(); }
  /// Transform in slot i, nullptr when empty, destroyed or out of range.
  Transform* bone(size_t i) const { return i < m_Bones.size() ? m_Bones[i].Get() : nullptr; }
  std::vector<Transform*> bones() const;
  void SetRootBone(Transform* root) { m_RootBone = root; }
  Transform* rootBone() const { return m_RootBone.Get(); }

  const Mesh* mesh() const override { return sharedMesh.get(); }
  Bounds bounds() const override;

  /// World skin matrix of every mesh bone (bone world matrix times its bind pose); `out`
  /// gets one matrix per bind pose of the mesh.
  void ComputeSkinMatrices(std::vector<Mat4>& out) const;
  /// World positions of the skinned vertices, as the GPU draws them (tests, picking).
  void BakeMesh(std::vector<Vec3>& outVertices) const;

 private:
  std::vector<Ref<Transform>> m_Bones;
  Ref<Transform> m_RootBone;
};

}  // namespace platform
