#pragma once
#include <cstdint>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace game {

/// Which screen dimensions turn the pulsation's offsets into pixels.
enum class AmplitudeType : int32_t { WidthAndHeight = 0, OnlyWidth = 1, OnlyHeight = 2 };

/// A curve-driven wobble of a UI rectangle's position and scale on unscaled time, or a
/// mirror of another pulsation shifted by a phase offset.
class UIPulsation : public platform::Component {
 public:
  platform::Ref<platform::RectTransform> rectTransform;
  /// Rest position (anchored position) around which the element moves.
  platform::Vec2 originalPos{0.0f};
  /// Scale only; the position is left alone.
  bool ignoreOriginalPos = false;
  platform::AnimationCurve animationCurveX;
  platform::AnimationCurve animationCurveY;
  platform::AnimationCurve scaleCurve;
  /// When set, the cycle positions are copied from this one, shifted by desyncOffset.
  platform::Ref<UIPulsation> desync;
  float desyncOffset = 0.0f;
  float amplitudeX = 0.1f;
  float amplitudeY = 0.1f;
  float amplitudeScale = 0.1f;
  AmplitudeType amplitudeType = AmplitudeType::WidthAndHeight;
  float timerX = 0.0f;
  float timerY = 0.0f;
  float timerScale = 0.0f;
  float speedX = 1.0f;
  float speedY = 1.0f;
  float speedScale = 1.0f;
  bool setOriginalPosOnEnable = false;

  void SetAmplitudeScale(float value) { amplitudeScale = value; }

  void OnEnable() override;
  void Update() override;

 private:
  float tValueX = 0.0f;
  float tValueY = 0.0f;
  float tValueScale = 0.0f;
  float tmpScale = 1.0f;
};

}  // namespace game
