/*
 * Keeps the material slots and lists the component in its engine's RenderWorld while it is
 * enabled.
 */
#include "platform/render/RendererComponent.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace platform {

const std::shared_ptr<Material>& RendererComponent::sharedMaterial() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::shared_ptr<Material> kNone;
  return m_Materials.empty() ? kNone : m_Materials[0];
}

void RendererComponent::SetSharedMaterial(const std::shared_ptr<Material>& material) {
  // Creates slot 0 if needed; other slots keep their materials.
  if (m_Materials.empty()) m_Materials.resize(1);
  m_Materials[0] = material;
}

void RendererComponent::OnEnable() { RenderWorld::Add(scene().engine().Service<RenderWorld>().renderers, this); }
void RendererComponent::OnDisable() { RenderWorld::Remove(scene().engine().Service<RenderWorld>().renderers, this); }

}  // namespace platform
