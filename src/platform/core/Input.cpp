/*
 * Publishes queued input once per frame: PreFrame swaps in pointer events and text, then shifts
 * button states so a press reads as down for one frame.
 */
#include "platform/core/Input.h"

namespace platform {

void Input::QueueKey(Key key, bool down) { m_PendingKeys[static_cast<int>(key)] = down; }

void Input::PreFrame() {
  m_Frame.swap(m_Queued);
  m_Queued.clear();
  m_FrameText.swap(m_QueuedText);
  m_QueuedText.clear();
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    m_PrevKeys[i] = m_Keys[i];
    m_Keys[i] = m_PendingKeys[i];
  }
  m_PrevGamepadJump = m_GamepadJump;
  m_GamepadJump = m_PendingGamepadJump;
}

}  // namespace platform
