#pragma once

namespace platform {
class Scene;
}

namespace game {

class GameManager;

/// The race HUD along the top of the screen (the qualified count, the place, the course bar)
/// and the rule card shown before GO; wired to the match director.
class RaceHudLayout {
 public:
  static void Build(platform::Scene& scene, GameManager& gm);
};

}  // namespace game
