#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {
class Engine;
}

namespace app {

/// Steers the human in headless runs the way a player would: it presses, drags and taps on
/// the on-screen joystick through the input stream (pointer events), aiming along the
/// navigation path to the finish and tapping to jump inside jump zones.
class Autopilot {
 public:
  /// Queues this frame's pointer events; call before Engine::Frame.
  void Step(platform::Engine& engine);

 private:
  enum class Phase { Idle, Pressed, Steering, TapUp, TapDown, TapRelease };
  void Pointer(platform::Engine& engine, int type, const platform::Vec2& position);
  float SteerValue(platform::Engine& engine);
  bool InJumpZone(platform::Engine& engine) const;

  Phase m_Phase = Phase::Idle;
  platform::Vec2 m_Press{0.0f};
  float m_SinceJump = 10.0f;
  platform::Ref<platform::Transform> m_Finish;
};

}  // namespace app
