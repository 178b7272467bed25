#include "frontend/RectTransformLerp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game {

using platform::RectTransform;

void RectTransformLerp::Show() {
  if (!hide) return;
  Begin(false, hidePos.Get(), showPos.Get(), showCurve, showTime);
}

void RectTransformLerp::Hide() {
  if (hide) return;
  Begin(true, showPos.Get(), hidePos.Get(), hideCurve, hideTime);
}

void RectTransformLerp::Show(int additionalPositionIdx) {
  if (!hide || !ValidIndex(additionalPositionIdx)) return;
  const AdditionalPosition& p = additionalPositions[static_cast<size_t>(additionalPositionIdx)];
  Begin(false, p.position.Get(), showPos.Get(), showCurve, p.time);
}

void RectTransformLerp::Hide(int additionalPositionIdx) {
  if (hide || !ValidIndex(additionalPositionIdx)) return;
  const AdditionalPosition& p = additionalPositions[static_cast<size_t>(additionalPositionIdx)];
  Begin(true, showPos.Get(), p.position.Get(), hideCurve, p.time);
}

void RectTransformLerp::Begin(bool hiding, RectTransform* from, RectTransform* to,
                              const platform::AnimationCurve& curve, float time) {
  hide = hiding;
  if (!gameObject().activeInHierarchy() && activateObjectIfDisabled) gameObject().SetActive(true);
  if (lerpCoroutine) {
    StopRoutine(lerpCoroutine);
    lerpCoroutine = {};
  }
  platform::Event<>& ended = hiding ? onHideLerpEnded : onShowLerpEnded;
  // The routine's first step runs inside StartRoutine; an end listener there may begin the
  // next slide, whose handle must not be overwritten by this one's.
  const unsigned ticket = ++m_StartTicket;
  const platform::RoutineId id = StartRoutine(lerpCo(rectTransform, from, to, curve, time, &ended, lerpScale));
  if (m_StartTicket == ticket) lerpCoroutine = id;
  InvokeEvent(hiding ? onHideLerpStarted : onShowLerpStarted);
}

platform::Routine RectTransformLerp::lerpCo(platform::Ref<RectTransform> target, platform::Ref<RectTransform> a,
                                            platform::Ref<RectTransform> b, platform::AnimationCurve curve, float time,
                                            platform::Event<>* e, bool scale) {
  // Summed in double so the slide ends at the first frame that reaches its time.
  double elapsed = 0.0;
  timer = 0.0f;
  while (elapsed < time) {
    const float factor = curve.Evaluate(timer / time);
    t = factor;
    Lerp(target.Get(), a.Get(), b.Get(), factor, scale);
    elapsed += platform::Time::unscaledDeltaTime();
    timer = static_cast<float>(elapsed);
    co_await platform::NextFrame();
  }
  Lerp(target.Get(), a.Get(), b.Get(), 1.0f, scale);
  InvokeEvent(*e);
}

void RectTransformLerp::Lerp(RectTransform* target, RectTransform* a, RectTransform* b, float t, bool lerpScale) {
  if (!target || !a || !b) return;
  const float f = platform::Clamp01(t);
  // At the ends the template's own value, so the last frame lands exactly on it.
  auto mix = [f](const auto& x, const auto& y) { return f >= 1.0f ? y : (f <= 0.0f ? x : x + (y - x) * f); };
  // Each value is read just before it is written: the fixed order matters when the target
  // is one of the templates.
  target->SetPivot(mix(a->pivot(), b->pivot()));
  target->SetAnchoredPosition(mix(a->anchoredPosition(), b->anchoredPosition()));
  target->SetAnchorMax(mix(a->anchorMax(), b->anchorMax()));
  target->SetAnchorMin(mix(a->anchorMin(), b->anchorMin()));
  target->SetOffsetMax(mix(a->offsetMax(), b->offsetMax()));
  target->SetOffsetMin(mix(a->offsetMin(), b->offsetMin()));
  if (lerpScale) target->SetLocalScale(mix(a->localScale(), b->localScale()));
}

void RectTransformLerp::RewriteShowPosition() {
  Lerp(showPos.Get(), rectTransform.Get(), rectTransform.Get(), 1.0f, false);
}

void RectTransformLerp::editor_Show() {
  if (!hide) return;
  Lerp(rectTransform.Get(), showPos.Get(), showPos.Get(), 1.0f, lerpScale);
  hide = false;
}

void RectTransformLerp::editor_Hide() {
  if (hide) return;
  // An index outside the list falls back to hidePos.
  RectTransform* pose =
      ValidIndex(editor_Idx) ? additionalPositions[static_cast<size_t>(editor_Idx)].position.Get() : hidePos.Get();
  Lerp(rectTransform.Get(), pose, pose, 1.0f, lerpScale);
  hide = true;
}

}  // namespace game
