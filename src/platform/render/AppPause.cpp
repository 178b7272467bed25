/*
 * Folds two independent pause reasons into one time-scale switch that acts only when their
 * combined state flips.
 */
#include "platform/render/AppPause.h"

#include "platform/core/Time.h"

namespace platform {

void AppPause::Set(bool background) {
  if (background == m_Background) return;
  const bool was = paused();
  m_Background = background;
  Update(was);
  backgroundChanged.Invoke(background);
}

void AppPause::Hold(bool held) {
  if (held == m_Held) return;
  const bool was = paused();
  m_Held = held;
  Update(was);
}

void AppPause::Update(bool wasPaused) {
  if (paused() == wasPaused) return;
  if (paused()) {
    // Saved only on the step from running to paused, so a second reason cannot store 0.
    m_SavedTimeScale = Time::timeScale();
    Time::SetTimeScale(0.0f);
  } else {
    Time::SetTimeScale(m_SavedTimeScale);
  }
  changed.Invoke(paused());
}

}  // namespace platform
