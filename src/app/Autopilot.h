#pragma once
#include <cstdint>
#include <utility>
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
  /// Also visit the skin screen (buy a random skin when it can be afforded, apply it) and
  /// the country screen (pick a flag) before pressing play.
  void SetShop(bool shop) { m_Shop = shop; }

  /// How the race is played: steering along the route to the finish, not touching the screen
  /// at all (only the menus and podiums are tapped), or steering only onto the course's
  /// centre line and straight down it, at the middle door of every door wall (tapping to
  /// jump in jump zones).
  enum class Racing { Steer, Idle, Straight };
  void SetRacing(Racing racing) { m_Racing = racing; }
  static Racing RacingFor(bool idle, bool straight) {
    return idle ? Racing::Idle : straight ? Racing::Straight : Racing::Steer;
  }

  /// Pause once in every race at a moment drawn from `seed`, open the settings from the pause
  /// overlay and go back, then resume.
  void SetPauseOnce(bool pause, uint64_t seed = 0) {
    m_PauseOnce = pause;
    m_PauseSeed = seed;
  }
  /// Leave the match from the pause overlay in its second race.
  void SetLeave(bool leave) { m_Leave = leave; }

  /// Queues this frame's pointer events; call before Engine::Frame.
  void Step(platform::Engine& engine);

 private:
  // A sliding panel as the player sees it: how long it has stood still in view, and how
  // many times it came in (a button is tapped once per showing).
  struct Panel {
    platform::Ref<game::RectTransformLerp> panel;
    float shownFor = 0.0f;
    int showings = 0;
    bool wasHidden = true;
    uint64_t frame = 0;
  };
  /// The panel's record, brought up to date once a frame.
  Panel& Watched(game::RectTransformLerp& panel, float dt);
  bool Ready(game::RectTransformLerp* panel, platform::Button* button, float dt);
  platform::Button* ChooseTap(platform::Engine& engine, float dt);
  /// The pause overlay's taps of --pause and --leave, or none.
  platform::Button* PauseTap(float dt);
  /// Counts the race time of the current stage (once a frame).
  void TrackRace();
  /// The corner button is to be tapped now.
  bool PauseDue() const;
  bool TapButtons(platform::Engine& engine);

  enum class Phase { Idle, Pressed, Steering, TapUp, TapDown, TapRelease };
  void Pointer(platform::Engine& engine, int type, const platform::Vec2& position);
  float SteerValue(platform::Engine& engine);
  float CentreLineValue() const;
  bool InJumpZone(platform::Engine& engine) const;

  Phase m_Phase = Phase::Idle;
  platform::Vec2 m_Press{0.0f};
  float m_SinceJump = 10.0f;
  platform::Ref<platform::Transform> m_Finish;
  std::vector<Panel> m_Panels;
  std::vector<std::pair<platform::Ref<platform::Button>, int>> m_Tapped;
  float m_SinceTap = 10.0f;
  bool m_Shop = false;
  bool m_PauseOnce = false;
  bool m_Leave = false;
  uint64_t m_PauseSeed = 0;
  int m_RaceStage = -1;     // the stage whose race time is being counted
  float m_RaceTime = 0.0f;  // seconds raced in it
  float m_PauseAt = 0.0f;   // when to pause in it
  bool m_PausedThisRace = false;
  bool m_SettingsVisited = false;
  Racing m_Racing = Racing::Steer;
  bool m_SkinsVisited = false;
  bool m_FlagTapped = false;
  bool m_FlagPicked = false;
  platform::Ref<platform::Button> m_Releasing;  // pressed last frame, released this one
  platform::Vec2 m_TapAt{0.0f};
  std::vector<platform::Vec3> m_Path;  // corners of the last route planned, start first
  platform::Vec3 m_PathFrom{0.0f};
  float m_PathAge = 0.0f;
};

}  // namespace app
