/*
 * Captures a scene renderer as plain data that refers to its parent by name and shares its mesh
 * and materials.
 */
#include "cosmetics/MeshRendererParameters.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace game {

MeshRendererParameters MeshRendererParameters::GetParameters(const platform::MeshRenderer& r) {
  MeshRendererParameters p;
  p.m_Name = r.gameObject().name;
  p.m_GameObjectLayer = r.gameObject().layer();
  // A renderer at the top of the scene has no parent and leaves the name empty.
  if (platform::Transform* parent = r.transform().parent()) p.m_ParentName = parent->gameObject().name;
  p.m_TransformLocalPosition = r.transform().localPosition();
  p.m_TransformLocalEulerAngles = r.transform().localEulerAngles();
  p.m_LocalScale = r.transform().localScale();
  // Without a filter component m_Mesh stays null.
  if (auto* filter = r.gameObject().GetComponent<platform::MeshFilter>()) p.m_Mesh = filter->sharedMesh;
  p.m_Materials = r.sharedMaterials();
  return p;
}

}  // namespace game
