/*
 * Advances three cycle positions each frame, or copies them from another pulsation, and turns them
 * through curves into a scale and an offset from the rest position. The offset is a fraction of
 * the screen size, so the movement keeps its proportions across resolutions.
 */
#include "frontend/UIPulsation.h"

#include "frontend/SettingsCanvas.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"

namespace game {

void UIPulsation::OnEnable() {
  if (setOriginalPosOnEnable && rectTransform) originalPos = rectTransform->anchoredPosition();
}

void UIPulsation::Update() {
  if (const UIPulsation* other = desync.Get()) {
    // A mirror wraps with the overshoot kept, so the phase offset stays exact.
    auto follow = [this](float source) {
      const float v = source + desyncOffset;
      // A source at 0.8 with an offset of 0.3 gives 1.1 and wraps to 0.1. Only one turn is taken
      // off, so the offset should stay between 0 and 1.
      return v > 1.0f ? v - 1.0f : v;
    };
    timerX = follow(other->timerX);
    timerY = follow(other->timerY);
    timerScale = follow(other->timerScale);
  } else {
    // Reduced motion: the same wobble at half the pace.
    const float dt = platform::Time::unscaledDeltaTime() * (SettingsCanvas::s_ReducedMotion ? 0.5f : 1.0f);
    auto advance = [dt](float timer, float speed) {
      const float v = timer + dt * speed;
      // Restarts at exactly 0 and drops the overshoot.
      return v > 1.0f ? 0.0f : v;
    };
    timerX = advance(timerX, speedX);
    timerY = advance(timerY, speedY);
    timerScale = advance(timerScale, speedScale);
  }

  tValueX = animationCurveX.Evaluate(timerX) * amplitudeX;
  tValueY = animationCurveY.Evaluate(timerY) * amplitudeY;
  tValueScale = scaleCurve.Evaluate(timerScale) * amplitudeScale;
  tmpScale = 1.0f + tValueScale;

  platform::RectTransform* rect = rectTransform.Get();
  if (!rect) return;
  // Applied before the position checks, so the scale still pulses when the position is left alone.
  rect->SetLocalScale(platform::Vec3(tmpScale));
  if (ignoreOriginalPos) return;
  const auto w = static_cast<float>(platform::Screen::width());
  const auto h = static_cast<float>(platform::Screen::height());
  float a = 0.0f, b = 0.0f;
  switch (amplitudeType) {
    case AmplitudeType::WidthAndHeight:
      a = w, b = h;
      break;
    case AmplitudeType::OnlyWidth:
      a = b = w;
      break;
    case AmplitudeType::OnlyHeight:
      a = b = h;
      break;
    default:
      return;  // an unknown type leaves the position alone
  }
  // A curve value of 0.5 with amplitude 0.1 on a width of 1000 moves the element by 50.
  rect->SetAnchoredPosition(platform::Vec2(originalPos.x + tValueX * a, originalPos.y + tValueY * b));
}

}  // namespace game
