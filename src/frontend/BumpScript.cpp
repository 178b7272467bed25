/*
 * Bump rewinds the timer and enables the component; Update then drives the scale from the curve
 * until the timer is full.
 */
#include "frontend/BumpScript.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

void BumpScript::Bump() {
  bumbTimer = 0.0f;
  SetEnabled(true);
  if (platform::AudioSource* sound = m_Sound.Get()) sound->Play();
}

void BumpScript::Update() {
  // Capped at 1 so the last frame samples exactly time 1.
  bumbTimer = std::min(bumbTimer + platform::Time::deltaTime() * bumbSpeed, 1.0f);
  const float v = bumbScaleCurve.Evaluate(bumbTimer);
  evaluateBumbScaleCurve = v;
  targetBumbScale = platform::Vec3(v);
  transform().SetLocalScale(targetBumbScale);
  if (bumbTimer >= 1.0f) SetEnabled(false);
}

}  // namespace game
