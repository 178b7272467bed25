#pragma once
#include "platform/animation/AnimationCurve.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace game {

/// A one-shot scale bump of its object along a curve, with a sound; it disables itself at
/// rest so it costs nothing between bumps.
class BumpScript : public platform::Component {
 public:
  /// Uniform scale over the bump, time 0…1.
  platform::AnimationCurve bumbScaleCurve;
  /// Position in the bump; 1 is at rest.
  float bumbTimer = 1.0f;
  /// Bumps per second.
  float bumbSpeed = 1.0f;
  platform::Ref<platform::AudioSource> m_Sound;
  float evaluateBumbScaleCurve = 0.0f;
  platform::Vec3 targetBumbScale{1.0f};

  /// Starts a bump from the curve's start (restarting one in progress) and plays the sound.
  void Bump();

  void Update() override;
};

}  // namespace game
