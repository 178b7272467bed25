/*
 * Places the marker each frame over the podium body if that reference resolves, and otherwise over
 * the skin root of the match director's player. Each case has its own offset and scale, so both
 * are written every time.
 */
#include "feedback/PlayerIndicator.h"

#include "characters/Player.h"
#include "feedback/CameraFacing.h"
#include "match/GameManager.h"
#include "platform/core/Transform.h"

namespace game {

void PlayerIndicator::LateUpdate() {
  if (platform::Transform* podium = m_PodiumPlayer.Get()) {
    const platform::Vec3 at = podium->position();
    transform().SetPositionAndRotation(at + m_PodiumOffset, CameraFacing::RotationFor(at));
    transform().SetLocalScale(m_PodiumScale);
    return;
  }
  GameManager* gm = GameManager::Instance;
  Player* p = gm ? gm->player.Get() : nullptr;
  platform::Transform* anchor = p ? p->skinRoot.Get() : nullptr;
  // With neither target, the marker keeps its last pose.
  if (!anchor) return;
  const platform::Vec3 at = anchor->position();
  transform().SetPositionAndRotation(at + m_Offset, CameraFacing::RotationFor(at));
  transform().SetLocalScale(m_Scale);
}

}  // namespace game
