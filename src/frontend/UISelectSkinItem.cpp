/*
 * Passes taps to the skin screen and shows the lock state that screen assigns. Click forwards
 * locked cells too, and OnSkinSelect turns them away by reading m_IsLocked.
 */
#include "frontend/UISelectSkinItem.h"

#include "frontend/SelectSkinCanvas.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace game {

void UISelectSkinItem::Click() {
  if (SelectSkinCanvas* canvas = selectSkinCanvas.Get()) canvas->OnSkinSelect(*this);
}

void UISelectSkinItem::Lock() {
  if (platform::Image* img = skinImg.Get()) img->color = platform::Vec4(1.0f, 1.0f, 1.0f, 0.5f);
  if (platform::GameObject* lock = m_LockImg.Get()) lock->SetActive(true);
  // Set even when the icon or lock image is absent, because selection depends on it.
  m_IsLocked = true;
}

void UISelectSkinItem::Unlock() {
  if (platform::Image* img = skinImg.Get()) img->color = platform::Vec4(1.0f);
  if (platform::GameObject* lock = m_LockImg.Get()) lock->SetActive(false);
  m_IsLocked = false;
}

}  // namespace game
