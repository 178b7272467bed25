/*
 * Turns an object by an angle seeded from its starting pose and advanced by frame time.
 */
#include "frontend/AutoRotate.h"

#include "frontend/SettingsCanvas.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void AutoRotate::Start() { y = transform().localEulerAngles().y; }

void AutoRotate::Update() {
  if (SettingsCanvas::s_ReducedMotion) return;  // the spinning sunburst holds still
  // At the default 2 degrees per second a full turn takes 180 seconds.
  y += platform::Time::deltaTime() * speed;
  const platform::Vec3 e = transform().localEulerAngles();
  transform().SetLocalRotation(platform::Euler(e.x, y, e.z));
}

}  // namespace game
