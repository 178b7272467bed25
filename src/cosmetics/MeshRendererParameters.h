#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class Material;
class Mesh;
class MeshRenderer;
}  // namespace platform

namespace game {

/// The stored form of one plain mesh renderer of a skin (an accessory on a bone).
struct MeshRendererParameters {
  std::string m_Name;
  std::string m_ParentName;
  int m_GameObjectLayer = 0;
  platform::Vec3 m_TransformLocalPosition{0.0f};
  platform::Vec3 m_TransformLocalEulerAngles{0.0f};
  platform::Vec3 m_LocalScale{1.0f};
  std::shared_ptr<platform::Mesh> m_Mesh;
  std::vector<std::shared_ptr<platform::Material>> m_Materials;

  static MeshRendererParameters GetParameters(const platform::MeshRenderer& _meshRenderer);
};

}  // namespace game
