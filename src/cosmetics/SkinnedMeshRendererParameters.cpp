/*
 * Flattens a live skinned mesh renderer into a record that no longer depends on the object it was
 * read from. The skeleton is kept as object names, so the record can later be matched against
 * another character's bones.
 */
#include "cosmetics/SkinnedMeshRendererParameters.h"

#include "platform/core/GameObject.h"

namespace game {

SkinnedMeshRendererParameters SkinnedMeshRendererParameters::GetParameters(const platform::SkinnedMeshRenderer& r) {
  SkinnedMeshRendererParameters p;
  p.m_Name = r.gameObject().name;
  p.m_GameObjectLayer = r.gameObject().layer();
  p.m_TransformLocalPosition = r.transform().localPosition();
  p.m_LocalBounds = r.localBounds;
  p.m_SkinQuality = r.quality;
  p.m_UpdateWhenOffscreen = r.updateWhenOffscreen;
  p.m_Mesh = r.sharedMesh;
  if (platform::Transform* root = r.rootBone()) p.m_RootBoneName = root->gameObject().name;
  p.m_Materials = r.sharedMaterials();
  p.m_ShadowCastingMode = r.shadowCastingMode;
  p.m_ReceiveShadows = r.receiveShadows;
  // One slot per bone in the renderer's order; a null bone leaves its name empty, so bones A,
  // null, C are stored as "A", "", "C".
  p.m_BonesNames.resize(r.boneCount());
  for (size_t i = 0; i < r.boneCount(); ++i)
    if (platform::Transform* b = r.bone(i)) p.m_BonesNames[i] = b->gameObject().name;
  return p;
}

}  // namespace game
