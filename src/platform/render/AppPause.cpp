/*
 * Freezes scaled time; a repeated call returns early, because a second pause would save 0 as the
 * scale to restore.
 */
#include "platform/render/AppPause.h"

#include "platform/core/Time.h"

namespace platform {

void AppPause::Set(bool paused) {
  if (paused == m_Paused) return;
  m_Paused = paused;
  if (paused) {
    m_SavedTimeScale = Time::timeScale();
    Time::SetTimeScale(0.0f);
  } else {
    Time::SetTimeScale(m_SavedTimeScale);
  }
  changed.Invoke(paused);
}

}  // namespace platform
