#pragma once
#include "platform/core/Component.h"

namespace platform {

class Transform;

/// Fades and locks a whole branch of the UI: its alpha multiplies into every graphic below,
/// and it can make the branch non-interactable or transparent to pointer raycasts.
class CanvasGroup : public Component {
 public:
  /// Opacity 0–1 multiplied into every graphic below (groups above multiply in too).
  float alpha = 1.0f;
  /// Buttons and fields below accept input only when every group above allows it.
  bool interactable = true;
  /// When false, graphics below are not hit by pointer raycasts (the pointer goes through).
  bool blocksRaycasts = true;
  /// Stops the walk up: groups above this one do not affect the branch.
  bool ignoreParentGroups = false;

  /// Product of the alphas of the enabled groups on `t` and above.
  static float EffectiveAlpha(const Transform& t);
  /// Whether the enabled groups on `t` and above allow interaction.
  static bool AllowsInteraction(const Transform& t);
  /// Whether the enabled groups on `t` and above let raycasts hit.
  static bool AllowsRaycasts(const Transform& t);
};

}  // namespace platform
