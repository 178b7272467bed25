#pragma once
#include "platform/core/Math.h"

namespace platform {
class GameObject;
class ParticleSystem;
}  // namespace platform

namespace game {

/// Confetti fireworks: an effect that plays and stops three looping launchers below it.
class Fireworks {
 public:
  /// Adds the effect to `root` with launchers at `spots` (local); `scale` sizes bursts and
  /// speeds (1 for the menu preview, larger for the podium). Everything goes on `layer`.
  static platform::ParticleSystem* Add(platform::GameObject& root, const platform::Vec3 (&spots)[3], float scale,
                                       int layer, bool unscaledTime);
};

}  // namespace game
