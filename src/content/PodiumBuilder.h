#pragma once

namespace platform {
class Camera;
class Scene;
}  // namespace platform

namespace game {

class Podium;
class PlayerIndicator;

/// The podium set: one stand per roster slot on stepped tiers, each with its back plate,
/// flag and nickname; the floor the eliminated tumble onto; its camera, the drop sound and
/// the victory fireworks.
class PodiumBuilder {
 public:
  static Podium* Build(platform::Scene& scene, int cells, PlayerIndicator* marker, platform::Camera*& camera);
};

}  // namespace game
