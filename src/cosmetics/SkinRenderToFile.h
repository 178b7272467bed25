#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Camera;
class RenderTexture;
class Texture;
class Transform;
}  // namespace platform

namespace game {

/// Authoring tool: renders one icon per posed skin character into PNG files named by skin
/// index (0.png, 1.png, ...). The running game never uses it.
class SkinRenderToFile : public platform::Component {
 public:
  /// Renders the icons; its target is m_RenderTexture.
  platform::Ref<platform::Camera> m_Camera;
  std::shared_ptr<platform::RenderTexture> m_RenderTexture;
  /// One posed character per skin, in skin-index order.
  std::vector<platform::Ref<platform::Transform>> m_Skins;
  /// Camera position relative to each character.
  platform::Vec3 m_LocalPosition{0.0f, 0.8f, 2.4f};
  /// Where the icons go (must exist).
  std::filesystem::path m_IconsFolder;

  /// Renders and writes one icon per skin; false when a frame could not be read back or a
  /// file could not be written (the remaining icons are still tried).
  bool StartRendering();
  /// Puts every posed character's animator into its grounded state.
  void FixAnimators();

 private:
  std::shared_ptr<platform::Texture> tex;
};

}  // namespace game
