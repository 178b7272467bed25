/*
 * Settles the player's country as an index into allSprites, preferring a valid stored choice over
 * the system language.
 */
#include "match/Countries.h"

#include <algorithm>

#include "match/StoredKeys.h"
#include "platform/core/Settings.h"
#include "platform/core/SystemLanguage.h"

namespace game {

void Countries::LoadPlayerCountry() {
  const int count = static_cast<int>(allSprites.size());
  if (platform::Settings::HasKey(StoredKeys::kPlayerCountry)) {
    const int stored = platform::Settings::GetInt(StoredKeys::kPlayerCountry, 0);
    // A stored index can outlast a change in the list: with 5 sprites, 5 is rejected and the
    // language decides again.
    if (stored >= 0 && stored < count) {
      currentPlayerCountry = stored;
      return;
    }
  }
  const int code = static_cast<int>(platform::Language::Current());
  currentPlayerCountry = 0;
  if (code >= 0 && code < static_cast<int>(countriesSprites.size())) {
    // countriesSprites is indexed by language code, so its sprite is searched for in allSprites to
    // get the index; no match leaves 0.
    auto it = std::find(allSprites.begin(), allSprites.end(), countriesSprites[static_cast<size_t>(code)]);
    if (it != allSprites.end()) currentPlayerCountry = static_cast<int>(it - allSprites.begin());
  }
  platform::Settings::SetInt(StoredKeys::kPlayerCountry, currentPlayerCountry);
  platform::Settings::Save();
}

}  // namespace game
