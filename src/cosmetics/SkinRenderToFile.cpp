/*
 * Moves one camera from skin to skin, reads each frame back into one reused texture and writes it
 * as a PNG. StartRendering does not call FixAnimators, so a caller who wants grounded poses has to
 * run that as well.
 */
#include "cosmetics/SkinRenderToFile.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace game {

bool SkinRenderToFile::StartRendering() {
  platform::Camera* camera = m_Camera.Get();
  if (!camera || !m_RenderTexture) return false;
  tex = std::make_shared<platform::Texture>(m_RenderTexture->width(), m_RenderTexture->height());
  bool allWritten = true;
  for (size_t i = 0; i < m_Skins.size(); ++i) {
    platform::Transform* skin = m_Skins[i].Get();
    // A missing skin makes the result false but does not stop the rest, and the numbering keeps
    // its gap: without skin 1 the files are 0.png, 2.png and so on.
    if (!skin) {
      allWritten = false;
      continue;
    }
    camera->transform().SetParent(skin, true);
    camera->transform().SetLocalPosition(m_LocalPosition);
    camera->Render();
    // Without a GPU there is nothing to read; writing the empty texture would pass a blank
    // picture off as an icon.
    if (!tex->ReadPixels(*m_RenderTexture) || !tex->WritePNG(m_IconsFolder / (std::to_string(i) + ".png")))
      allWritten = false;
  }
  return allWritten;
}

void SkinRenderToFile::FixAnimators() {
  for (const auto& skin : m_Skins)
    if (platform::Transform* t = skin.Get())
      if (auto* animator = t->gameObject().GetComponent<platform::Animator>()) animator->SetBool("IsGrounded", true);
}

}  // namespace game
