/*
 * Advances the character's hit timer by game time every frame.
 */
#include "characters/RagdollImpulseManager.h"

#include "platform/core/Time.h"

namespace game {

void RagdollImpulseManager::Update() { m_Timer += platform::Time::deltaTime(); }

}  // namespace game
