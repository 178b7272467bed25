#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Material;
class Scene;
}  // namespace platform

namespace game {

class Location;

/// Builds a course from its layout file: floors, obstacles (sweepers, door walls, volleys,
/// random platforms, hexagon floors) with colliders, spawn groups, respawn points, the bot
/// control-point graph, trigger volumes, off-mesh links, the finish arch and one navigation
/// surface. Checks the layout first, then that every spawn group can reach the finish; a bad
/// entry is a ContentError naming the file and the entry.
class CourseBuilder {
 public:
  /// How things look; the scene supplies it (rendering is optional, e.g. in tests).
  struct Visuals {
    /// `shape`: box, ramp, hexagon (size = corner-to-corner width, height, same), sphere,
    /// pad, mark. The object's mesh renderer (if any) is added here.
    std::function<void(platform::GameObject& object, const std::string& shape, const platform::Vec3& size,
                       const std::string& colour)>
        block;
    std::function<void(platform::GameObject& arch, float width, float height)> finishArch;
    /// The shared material of a palette colour.
    std::function<std::shared_ptr<platform::Material>(const std::string& colour)> material;
  };

  /// Checks that courses can end, left for later while their navigation builds on worker
  /// threads (a scene with several courses builds the rest meanwhile).
  class PendingChecks {
   public:
    /// Runs the checks in the order of their courses, waiting for each build: the first
    /// course that cannot end is removed from the scene and its ContentError thrown.
    void Run();
    void Add(std::function<void()> check) { m_Checks.push_back(std::move(check)); }

   private:
    std::vector<std::function<void()>> m_Checks;
  };

  /// `competitors` is the most competitors a stage on this course can have. With `later`,
  /// the check that the course can end is added there instead of run now.
  static Location* Build(platform::Scene& scene, const std::filesystem::path& file, int competitors,
                         const Visuals& visuals, PendingChecks* later = nullptr);
  /// The same from the file's text; `fileName` names it in messages.
  static Location* Parse(platform::Scene& scene, const std::string& text, const std::string& fileName, int competitors,
                         const Visuals& visuals, PendingChecks* later = nullptr);

  /// Authoring: the course text with every hexagon floor's forward-neighbour lists computed
  /// from the tiles' rendered bounds (HexagonPaths::FindNearest), ready to be stored.
  static std::string WithHexagonNeighbours(platform::Scene& scene, const std::string& text, const std::string& fileName,
                                           const Visuals& visuals);
};

}  // namespace game
