/*
 * Gives each platform a new size, material and perhaps a pad. RandomizePlatforms first removes the
 * pads of the last draw, then draws per platform and requests the navigation rebuild once the
 * sizes are set. Pads are also removed when the component is disabled.
 */
#include "courses/Location003.h"

#include "courses/NavRebuilds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void Location003::DestroyCreatedTriggers() {
  if (m_CreatedSpeedUpTriggers.empty()) return;
  for (auto& ref : m_CreatedSpeedUpTriggers)
    if (platform::GameObject* go = ref.Get()) scene().Destroy(go);
  m_CreatedSpeedUpTriggers.clear();
}

void Location003::RandomizePlatforms() {
  DestroyCreatedTriggers();
  m_CreatedSpeedUpTriggers.clear();
  for (auto& ref : m_Platforms) {
    platform::Transform* platformTransform = ref.Get();
    // Both draws come before the check, so a missing platform uses up its share and the later ones
    // still get the same numbers.
    const int k = platform::Random::Range(0, static_cast<int>(m_RandomScales.size()));
    const float r = platform::Random::Value();
    if (!platformTransform || m_RandomScales.empty()) continue;
    const Vector3MaterialPair& variant = m_RandomScales[static_cast<size_t>(k)];
    platformTransform->SetLocalScale(variant.m_Scale);
    if (auto* renderer = platformTransform->gameObject().GetComponent<platform::MeshRenderer>())
      renderer->SetSharedMaterial(variant.m_Material);
    // With a chance of 0.5, r = 0.37 allows a pad and r = 0.8 does not. The child's position is
    // read after scaling, because it moves with the platform's scale.
    if (r <= m_SpeedUpTriggerSpawnChance && m_SpeedUpTriggerPrefab && platformTransform->childCount() > 0) {
      platform::GameObject* pad = scene().Instantiate(
          m_SpeedUpTriggerPrefab, platformTransform->GetChild(0)->position(), platform::IdentityQuat());
      if (pad) m_CreatedSpeedUpTriggers.emplace_back(pad);
    }
  }
  NavRebuilds::RebuildOverFrames(m_NavmeshSurface.Get());
}

}  // namespace game
