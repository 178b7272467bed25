/*
 * Instantiates skin cells under a parent rectangle and gives them their picture and index from the
 * catalogue; without a catalogue or a parent it does nothing.
 */
#include "frontend/Editor_SkinItemsSpawn.h"

#include "cosmetics/SkinsManager.h"
#include "frontend/UISelectSkinItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

void Editor_SkinItemsSpawn::Create() {
  SkinsManager* skins = skinsManager.Get();
  platform::RectTransform* under = parent.Get();
  if (!skins || !under) return;
  for (size_t i = 0; i < skins->m_SkinSprites.size(); ++i) {
    auto* item = scene().Instantiate<UISelectSkinItem>(prefab, platform::Vec3(0.0f), platform::IdentityQuat());
    if (!item) continue;
    item->gameObject().GetComponent<platform::RectTransform>()->SetParent(under, false);
    if (platform::Image* img = item->skinImg.Get()) img->sprite = skins->m_SkinSprites[i];
    // Taken from the catalogue position, not from a count of built cells, so a cell that failed to
    // build does not shift later ones.
    item->m_SkinIdx = static_cast<int>(i);
  }
}

}  // namespace game
