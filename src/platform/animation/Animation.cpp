/*
 * Steps a single clip with a cursor: time advances, the events passed on the way fire, and then
 * the pose at the new time is written. Event handlers may call back into Play or Stop, so both
 * bump a shared counter that the running step compares to notice the change and leave the pose
 * alone.
 */
#include "platform/animation/Animation.h"

#include "platform/animation/AnimationClip.h"
#include "platform/core/GameObject.h"

namespace platform {

void Animation::Play() {
  m_Cursor.Reset();
  m_Playing = m_Clip != nullptr;
  ++m_PlayCount;
}

void Animation::Stop() {
  m_Playing = false;
  ++m_PlayCount;
}

void Animation::Start() {
  if (m_PlayAutomatically && m_Clip && !m_Playing) Play();
}

void Animation::Evaluate(float dt) {
  if (!m_Playing || !m_Clip) return;
  // Keep the clip alive even if an event replaces it.
  const std::shared_ptr<const AnimationClip> clip = m_Clip;
  const unsigned playCount = m_PlayCount;
  m_Cursor.Advance(*clip, dt * m_Speed, [&](const AnimationEvent& e) {
    FireEvent(e);
    return m_PlayCount == playCount && m_Playing;
  });
  if (m_PlayCount != playCount || !m_Playing || m_Clip != clip) return;
  clip->Apply(gameObject(), m_Cursor.ClipTime(*clip));
  // Checked after the pose is written, so a clip that ends in this step still leaves its final
  // pose.
  if (m_Cursor.Finished(*clip)) m_Playing = false;
}

}  // namespace platform
