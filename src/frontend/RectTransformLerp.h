#pragma once
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"

namespace game {

/// An alternative hidden pose and the seconds that sliding from or to it takes.
struct AdditionalPosition {
  platform::Ref<platform::RectTransform> position;
  float time = 1.0f;
};

/// Slides (and optionally scales) a UI rectangle between a shown and a hidden pose, each
/// given by a template rectangle in the scene, along an easing curve on unscaled time.
class RectTransformLerp : public platform::Component {
 public:
  platform::Ref<platform::RectTransform> rectTransform;
  platform::Ref<platform::RectTransform> showPos;
  platform::Ref<platform::RectTransform> hidePos;
  std::vector<AdditionalPosition> additionalPositions;
  platform::AnimationCurve showCurve = platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  platform::AnimationCurve hideCurve = platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  float showTime = 1.0f;
  float hideTime = 1.0f;
  platform::Event<> onShowLerpStarted;
  platform::Event<> onHideLerpStarted;
  platform::Event<> onShowLerpEnded;
  platform::Event<> onHideLerpEnded;
  /// Activates the panel's object when a slide begins on an inactive one.
  bool activateObjectIfDisabled = true;
  /// Also interpolate the local scale.
  bool lerpScale = false;
  /// The hidden pose the authoring helpers use: -1 is hidePos, k is additionalPositions[k].
  int editor_Idx = -1;
  /// True while hidden or being hidden.
  bool hide = false;

  void Show();
  void Hide();
  /// Slides in from additional pose `additionalPositionIdx` over that pose's time. An index
  /// outside additionalPositions is ignored.
  void Show(int additionalPositionIdx);
  /// Slides out to additional pose `additionalPositionIdx` over that pose's time.
  void Hide(int additionalPositionIdx);

  /// Sets `target` to the pose between `a` and `b` at factor `t` clamped to [0, 1]: pivot,
  /// anchored position, max anchor, min anchor, offset max, offset min (the offsets last, so
  /// they settle the corners), then, with `lerpScale`, the local scale. Missing rectangles
  /// make it do nothing.
  static void Lerp(platform::RectTransform* target, platform::RectTransform* a, platform::RectTransform* b, float t,
                   bool lerpScale);

  /// Copies the target's current pose (not its scale) into the showPos template.
  void RewriteShowPosition();

  /// Authoring helpers: snap to the shown pose / the hidden pose chosen by editor_Idx, no
  /// animation, no events; nothing happens when `hide` already has the wanted value.
  void editor_Show();
  void editor_Hide();

 private:
  void Begin(bool hiding, platform::RectTransform* from, platform::RectTransform* to,
             const platform::AnimationCurve& curve, float time);
  platform::Routine lerpCo(platform::Ref<platform::RectTransform> target, platform::Ref<platform::RectTransform> a,
                           platform::Ref<platform::RectTransform> b, platform::AnimationCurve curve, float time,
                           platform::Event<>* e, bool scale);
  static void InvokeEvent(const platform::Event<>& e) { e.Invoke(); }
  bool ValidIndex(int idx) const { return idx >= 0 && idx < static_cast<int>(additionalPositions.size()); }

  platform::RoutineId lerpCoroutine;
  unsigned m_StartTicket = 0;
  float timer = 0.0f;
  float t = 0.0f;
};

}  // namespace game
