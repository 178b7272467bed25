/*
 * A plain value record that carries one renderer's settings from a built skin to the code that
 * recreates that renderer on another character.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/RendererComponent.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace platform {
class Material;
class Mesh;
}  // namespace platform

namespace game {

/// The stored form of one skinned mesh renderer of a skin.
struct SkinnedMeshRendererParameters {
  std::string m_Name;
  int m_GameObjectLayer = 0;
  platform::Vec3 m_TransformLocalPosition{0.0f};
  platform::Bounds m_LocalBounds;
  platform::SkinQuality m_SkinQuality = platform::SkinQuality::Auto;
  bool m_UpdateWhenOffscreen = false;
  std::shared_ptr<platform::Mesh> m_Mesh;
  // Empty when the source renderer had no root bone.
  std::string m_RootBoneName;
  std::vector<std::shared_ptr<platform::Material>> m_Materials;
  platform::ShadowCastingMode m_ShadowCastingMode = platform::ShadowCastingMode::On;
  bool m_ReceiveShadows = true;
  // Entry i names bone i of the renderer, and the order must be kept because the mesh weights
  // refer to bones by index. An empty entry marks a slot whose bone was null.
  std::vector<std::string> m_BonesNames;

  static SkinnedMeshRendererParameters GetParameters(const platform::SkinnedMeshRenderer& _skinnedMeshRenderer);
};

}  // namespace game
