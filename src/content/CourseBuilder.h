#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace game {

class Location;

/// Builds a course from its layout file: floors and obstacles with colliders, spawn groups,
/// respawn points, the bot control-point graph, trigger volumes, off-mesh links, the finish
/// arch and one navigation surface. Checks the layout first; a bad entry is a ContentError.
class CourseBuilder {
 public:
  /// How a block looks; the scene supplies it (rendering is optional, e.g. headless).
  struct Visuals {
    std::function<void(platform::GameObject& block, const std::string& shape, const platform::Vec3& size,
                       const std::string& colour)>
        block;
    std::function<void(platform::GameObject& arch, float width, float height)> finishArch;
  };

  /// `competitors` is the most competitors a stage on this course can have.
  static Location* Build(platform::Scene& scene, const std::filesystem::path& file, int competitors,
                         const Visuals& visuals);
};

}  // namespace game
