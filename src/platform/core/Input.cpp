/*
 * Gathers keys, text and pointer events in pending state that PreFrame publishes once per frame.
 */
#include "platform/core/Input.h"

namespace platform {

void Input::QueueKey(Key key, bool down, bool repeat) {
  const int k = static_cast<int>(key);
  if (down && key == Key::Backspace) m_QueuedText += kBackspace;
  // A second down with no up between adds no press, while down, up, down within one frame counts
  // 2.
  if (down && !repeat && !m_PendingKeys[k]) ++m_PendingPresses[k];
  m_PendingKeys[k] = down;
}

void Input::PreFrame() {
  m_Frame.swap(m_Queued);
  m_Queued.clear();
  m_FrameText.swap(m_QueuedText);
  m_QueuedText.clear();
  m_TextEnded = m_PendingTextEnded;
  m_PendingTextEnded = false;
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    m_Keys[i] = m_PendingKeys[i];
    m_Presses[i] = m_PendingPresses[i];
    m_PendingPresses[i] = 0;
  }
  m_PrevGamepadJump = m_GamepadJump;
  m_GamepadJump = m_PendingGamepadJump;
}

}  // namespace platform
