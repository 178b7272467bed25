/*
 * Rolls the dice at each entry into a marked volume and, on success, latches a full sideways input
 * on the bot's AICharacterInput.
 */
#include "characters/ForceChangeBotMovementDirectionTriggerReceiver.h"

#include "characters/AICharacterInput.h"
#include "characters/Bot.h"
#include "characters/ForceChangeBotMovementDirectionTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"

namespace game {

void ForceChangeBotMovementDirectionTriggerReceiver::OnTriggerEnter(platform::Collider& other) {
  auto* marker = other.gameObject().GetComponent<ForceChangeBotMovementDirectionTrigger>();
  if (!marker) return;
  // With m_Chance at 0.1, a roll of 0.05 goes on and 0.4 returns.
  if (platform::Random::Range(0.0f, 1.0f) > marker->m_Chance) return;
  Bot* b = m_Bot.Get();
  AICharacterInput* input = b ? b->characterInput.Get() : nullptr;
  if (!input) return;
  input->forceHorizontalInput = true;
  // Only the sign of the roll counts: 0.3 gives 1, -0.3 gives -1.
  input->forceHorizontalInputValue = platform::Random::Range(-1.0f, 1.0f) >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace game
