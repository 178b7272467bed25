/*
 * Turns skin templates into records by building each one in the scene, reading its renderers and
 * destroying the copy. Records are appended in template order, so a skin index names the same
 * position in both lists.
 */
#include "cosmetics/SkinsGenerator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

void SkinsGenerator::GenerateSkinsParameters() {
  // Cleared first so that a second run replaces the records instead of doubling them.
  m_SkinsParameters.clear();
  for (const platform::Template& tpl : m_SkinsPrefabs) {
    // Each template is built only to be read, then thrown away.
    platform::GameObject* skin = scene().Instantiate(tpl);
    SkinParameters record;
    record.m_SkinName = tpl.name;
    for (auto* r : skin->GetComponentsInChildren<platform::SkinnedMeshRenderer>())
      record.m_SkinnedMeshRenderers.push_back(SkinnedMeshRendererParameters::GetParameters(*r));
    for (auto* r : skin->GetComponentsInChildren<platform::MeshRenderer>())
      record.m_MeshRenderers.push_back(MeshRendererParameters::GetParameters(*r));
    m_SkinsParameters.push_back(std::move(record));
    scene().Destroy(skin);
  }
}

}  // namespace game
