/*
 * Numbers materials from a shared counter at construction, starting at 1, so two with equal
 * settings still get different batching keys.
 */
#include "platform/render/Material.h"

namespace platform {

namespace {
uint32_t g_NextMaterialId = 0;
}

Material::Material(const Vec4& color, std::string materialName)
    : name(std::move(materialName)), m_Color(color), m_Id(++g_NextMaterialId) {}

std::shared_ptr<Material> Material::Create(const Vec4& color, std::string name, bool lit) {
  auto m = std::make_shared<Material>(color, std::move(name));
  m->SetLit(lit);
  return m;
}

}  // namespace platform
