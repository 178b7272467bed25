/*
 * Subscribes one shared handler to the director's knockout and finish events, the flag choosing
 * which strength and duration pair is sent.
 */
#include "feedback/HapticFeedback.h"

#include "characters/Player.h"
#include "frontend/SettingsCanvas.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Haptics.h"

namespace game {

void HapticFeedback::Listen(GameManager& gm) {
  platform::Ref<HapticFeedback> self(this);
  auto rumble = [self](Player& character, bool finish) {
    HapticFeedback* h = self.Get();
    // The setting is read at each event, so switching it takes effect at once; bots are filtered
    // out here because the events carry every character.
    if (!h || !character.isPlayer || !SettingsCanvas::s_Vibration) return;
    platform::Haptics::Of(h->scene().engine())
        .Rumble(finish ? h->finishStrength : h->knockoutStrength,
                finish ? h->finishMilliseconds : h->knockoutMilliseconds);
  };
  gm.onCharacterKnockedOut.AddPersistentListener([rumble](Player& p) { rumble(p, false); });
  gm.onCharacterFinished.AddPersistentListener([rumble](Player& p) { rumble(p, true); });
}

}  // namespace game
