#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {
class Button;
class Engine;
}  // namespace platform

namespace game {
class RectTransformLerp;
}

namespace app {

/// Plays the way a player would, through the input stream (pointer events) only: taps the
/// menu's play button, the podium's continue and exit buttons once each has slid in, and in
/// a race presses, drags and taps on the on-screen joystick, aiming along the navigation
/// path to the finish and tapping to jump inside jump zones.
class Autopilot {
 public:
  /// Queues this frame's pointer events; call before Engine::Frame.
  void Step(platform::Engine& engine);

 private:
  // A button inside a sliding panel: tapped once per showing, after the slide has settled.
  struct Target {
    platform::Ref<platform::Button> button;
    float shownFor = 0.0f;
    bool tapped = false;
  };
  bool TapButtons(platform::Engine& engine);
  void Watch(game::RectTransformLerp* panel, platform::Button* button, float dt);

  enum class Phase { Idle, Pressed, Steering, TapUp, TapDown, TapRelease };
  void Pointer(platform::Engine& engine, int type, const platform::Vec2& position);
  float SteerValue(platform::Engine& engine);
  bool InJumpZone(platform::Engine& engine) const;

  Phase m_Phase = Phase::Idle;
  platform::Vec2 m_Press{0.0f};
  float m_SinceJump = 10.0f;
  platform::Ref<platform::Transform> m_Finish;
  std::vector<std::pair<platform::Ref<game::RectTransformLerp>, Target>> m_Targets;
  platform::Ref<platform::Button> m_Releasing;  // pressed last frame, released this one
  platform::Vec2 m_TapAt{0.0f};
};

}  // namespace app
