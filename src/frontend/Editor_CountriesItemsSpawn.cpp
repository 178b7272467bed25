/*
 * Instantiates country cells under a parent rectangle and hands them the catalogue's flags;
 * without a catalogue or a parent it does nothing.
 */
#include "frontend/Editor_CountriesItemsSpawn.h"

#include "frontend/SelectCountryItem.h"
#include "match/Countries.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

void Editor_CountriesItemsSpawn::Create() {
  Countries* c = countries.Get();
  platform::RectTransform* under = parent.Get();
  if (!c || !under) return;
  for (const auto& flag : c->allSprites) {
    auto* item = scene().Instantiate<SelectCountryItem>(prefab, platform::Vec3(0.0f), platform::IdentityQuat());
    if (!item) continue;
    item->gameObject().GetComponent<platform::RectTransform>()->SetParent(under, false);
    // SelectCountryCanvas finds a clicked country by looking this sprite up in allSprites, so it
    // must be the catalogue's own.
    if (platform::Image* img = item->countryImg.Get()) img->sprite = flag;
  }
}

}  // namespace game
