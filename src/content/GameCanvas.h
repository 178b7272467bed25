#pragma once

namespace platform {
class Scene;
}

namespace game {

class UIManager;
class BeginGameCountDown;
class Podium;

/// The in-race interface on a 1080x1920 reference canvas: the floating joystick, coin and
/// trophy counters, the result labels, the first-game tutorial, the stage and waiting
/// labels, the continue and exit buttons and the start countdown. Wires them into `ui`.
class GameCanvas {
 public:
  /// `podium` (optional) gets the line that tells the human's place.
  static BeginGameCountDown* Build(platform::Scene& scene, UIManager& ui, Podium* podium = nullptr);
};

}  // namespace game
