#pragma once
#include <string>
#include <vector>

#include "cosmetics/MeshRendererParameters.h"
#include "cosmetics/SkinnedMeshRendererParameters.h"

namespace game {

/// The stored form of one skin: its renderers, captured from the skin's template.
struct SkinParameters {
  std::string m_SkinName;
  std::vector<SkinnedMeshRendererParameters> m_SkinnedMeshRenderers;
  std::vector<MeshRendererParameters> m_MeshRenderers;
};

}  // namespace game
