#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace platform {

class Mesh;

/// Whether a renderer casts shadows (both faces with TwoSided; ShadowsOnly casts and
/// is not drawn).
enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

/// What mesh and skinned mesh renderers share: material slots (one per sub-mesh), shadow
/// settings and world bounds.
class RendererComponent : public Component {
 public:
  /// Material of slot 0 (an empty pointer when there is none).
  const std::shared_ptr<Material>& sharedMaterial() const;
  /// Replaces slot 0: a pointer swap, no copy of the material.
  void SetSharedMaterial(const std::shared_ptr<Material>& material);
  /// Every slot; slot i draws sub-mesh i (a sub-mesh without a material is not drawn).
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_Materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { m_Materials = std::move(materials); }

  /// Shadow casting, and whether the light's shadow falls on this renderer.
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;

  /// The mesh drawn (nullptr: nothing is drawn).
  virtual const Mesh* mesh() const = 0;
  /// World-space axis-aligned bounds.
  virtual Bounds bounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::shared_ptr<Material>> m_Materials;
};

}  // namespace platform
