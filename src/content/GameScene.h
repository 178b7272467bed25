#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace game {

/// The one scene of the game: the directors, the cameras and light, every course, the
/// character templates, the sounds and the in-race interface. Content files are checked
/// while it is built; a bad one throws a ContentError naming the file and entry.
class GameScene {
 public:
  /// Engine-wide settings the scene relies on: the layer matrix and the execution order
  /// (the sound director's first frame runs before the UI director's).
  static void Configure(platform::Engine& engine);
  /// `firstCourse` (a course id, 0 for the table's own) is where stage 1 is raced.
  static void Build(platform::Scene& scene, const std::filesystem::path& assets, int firstCourse = 0);
  /// The course files of an assets folder, in name order.
  static std::vector<std::filesystem::path> CourseFiles(const std::filesystem::path& assets);
  /// The assets folder next to the program, else the source tree's.
  static std::filesystem::path AssetsFolder();
};

}  // namespace game
