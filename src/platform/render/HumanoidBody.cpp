/*
 * Assembles a character body: the skeleton comes first, because the renderer on the child object
 * needs its bones for skinning.
 */
#include "platform/render/HumanoidBody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace platform {

HumanoidBody HumanoidBody::Build(Scene& scene, Transform& root, std::shared_ptr<Mesh> mesh,
                                 std::vector<std::shared_ptr<Material>> materials, const std::string& bodyName) {
  HumanoidBody out;
  out.bones = BuildHumanoidSkeleton(scene, root);
  GameObject* body = scene.CreateObject(bodyName, &root);
  out.renderer = body->AddComponent<SkinnedMeshRenderer>();
  out.renderer->sharedMesh = std::move(mesh);
  out.renderer->localBounds = ProceduralMeshes::CharacterBodyBoundsFromHips();
  out.renderer->SetSharedMaterials(std::move(materials));
  // The hips are the root bone because the bounds set above are measured from them.
  out.renderer->SetRootBone(out.bones[static_cast<size_t>(HumanoidBone::Hips)]);
  // The list keeps the HumanoidBone order in which out.bones is indexed.
  out.renderer->SetBones(std::vector<Transform*>(out.bones.begin(), out.bones.end()));
  return out;
}

}  // namespace platform
