/*
 * Copies the target's position every late update; without a target the object stays put.
 */
#include "feedback/FollowTransformPosition.h"

#include "platform/core/Transform.h"

namespace game {

void FollowTransformPosition::LateUpdate() {
  if (platform::Transform* t = m_Target.Get()) transform().SetPosition(t->position());
}

}  // namespace game
