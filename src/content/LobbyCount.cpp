/*
 * Recounts the filled lobby slots on each Update and rewrites the label on a change.
 */
#include "content/LobbyCount.h"

#include <string>

#include "frontend/SearchPlayerItem.h"
#include "frontend/SearchPlayersCanvas.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

void LobbyCount::Update() {
  SearchPlayersCanvas* s = search.Get();
  platform::Text* t = label.Get();
  if (!s || !t) return;
  int found = s->localPlayerItem ? 1 : 0;
  // An opponent counts as found once its spinner is hidden; empty references are skipped.
  for (auto& slot : s->botsItems)
    if (SearchPlayerItem* item = slot.Get())
      if (platform::GameObject* icon = item->searchRotatingIcon.Get(); icon && !icon->activeSelf()) ++found;
  // m_Shown starts at -1, so even a first count of 0 is written.
  if (found == m_Shown) return;  // the text is built only when the count moves
  m_Shown = found;
  t->SetText(std::to_string(found) + " / " + std::to_string(total));
}

}  // namespace game
