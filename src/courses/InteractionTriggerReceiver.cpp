/*
 * Passes a physics trigger entry on to the InteractionTrigger of the entered object, which raises
 * its event; colliders without one are ignored.
 */
#include "courses/InteractionTriggerReceiver.h"

#include "courses/InteractionTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void InteractionTriggerReceiver::OnTriggerEnter(platform::Collider& other) {
  if (auto* trigger = other.gameObject().GetComponent<InteractionTrigger>()) trigger->Enter();
}

}  // namespace game
