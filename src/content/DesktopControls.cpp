/*
 * Feeds keyboard and gamepad input into the Joystick on each update, standing aside while a finger
 * drags it.
 */
#include "content/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "characters/Joystick.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"

namespace game {

using platform::Key;

void DesktopControls::Update() {
  Joystick* stick = joystick.Get();
  if (!stick || !stick->isActiveAndEnabled() || stick->isDrag) {
    m_Steering = false;  // a finger on the stick wins
    return;
  }
  const platform::Input& in = platform::Engine::Current()->Service<platform::Input>();
  float x = 0.0f;
  if (in.GetKey(Key::Left) || in.GetKey(Key::A)) x -= 1.0f;
  if (in.GetKey(Key::Right) || in.GetKey(Key::D)) x += 1.0f;
  const platform::Vec2 pad = in.GamepadStick();
  // Past the 0.2 dead zone the pad replaces the keys: Left held with the pad at 0.5 steers 0.5.
  if (std::abs(pad.x) > 0.2f) x = pad.x;

  // m_Steering still holds the last update's state, so a held Left raises pointer-down once, not
  // on each frame.
  const bool startRun = in.GetKeyDown(Key::Up) || in.GetKeyDown(Key::W) || (x != 0.0f && !m_Steering);
  const bool jump = in.GetKeyDown(Key::Space) || in.GamepadJumpDown();
  if (startRun || jump) stick->onPointerDown.Invoke();  // any touch starts the run
  if (jump) stick->onPointerClick.Invoke();

  m_Steering = x != 0.0f;
  // The second test lets one more write through after release, which returns the stick to zero.
  if (m_Steering || stick->valueMagnitude > 0.0f) {
    stick->value = platform::Vec2(std::clamp(x, -1.0f, 1.0f), 0.0f);
    stick->valueMagnitude = std::abs(stick->value.x);
  }
}

}  // namespace game
