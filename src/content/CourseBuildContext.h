#pragma once
// The shared state of one course build, and one builder per kind of course entry.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/CourseBuilder.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Material;
class NavMeshSurface;
class Scene;
}  // namespace platform

namespace game {

class BotControlPoint;
class Location;
class RigidbodysVolley;

/// Sane bounds of course numbers: a course fits in a few kilometres, a piece in a few
/// hundred metres; anything beyond is a typo (or infinity) that would stall the physics.
struct CourseLimits {
  static constexpr float kCoordinate = 5000.0f;
  static constexpr float kSize = 500.0f;
  static constexpr float kMinSize = 0.01f;
  static constexpr float kSpeed = 100.0f;  // m/s for launches, multipliers stay far below
  static constexpr float kForce = 10000.0f;
};

struct CourseBuildContext {
  platform::Scene& scene;
  std::string file;
  const nlohmann::json& j;
  const CourseBuilder::Visuals& visuals;
  int competitors = 0;
  platform::GameObject* root = nullptr;
  Location* location = nullptr;
  platform::NavMeshSurface* surface = nullptr;
  std::map<std::string, BotControlPoint*> points{};
  std::map<std::string, RigidbodysVolley*> volleys{};

  // Checked reads of the usual kinds of number.
  platform::Vec3 Position(const nlohmann::json& object, const std::string& key, const std::string& entry) const;
  platform::Vec3 Size(const nlohmann::json& object, const std::string& key, const std::string& entry) const;
  float Length(const nlohmann::json& object, const std::string& key, const std::string& entry) const;
  float LengthOr(const nlohmann::json& object, const std::string& key, const std::string& entry, float fallback) const;
  float Angle(const nlohmann::json& object, const std::string& key, const std::string& entry, float fallback) const;
  const nlohmann::json& List(const std::string& key) const;  // an optional top-level list

  BotControlPoint* Point(const nlohmann::json& idValue, const std::string& entry) const;
  /// A non-empty list of control point ids.
  std::vector<platform::Ref<BotControlPoint>> Points(const nlohmann::json& owner, const std::string& key,
                                                     const std::string& entry) const;

  platform::GameObject* Group(const std::string& name) const;
  platform::GameObject* TriggerBox(platform::GameObject& parent, const std::string& name, const platform::Vec3& center,
                                   const platform::Vec3& size) const;
  std::shared_ptr<platform::Material> Material(const std::string& colour) const;
  void Look(platform::GameObject& object, const std::string& shape, const platform::Vec3& size,
            const std::string& colour) const;
  /// A competitor hitting the body hard sounds the `kind` effect where it happened (a door only
  /// while frozen hard, when `onlyWhileKinematic`).
  void ImpactSound(platform::GameObject& body, const std::string& kind, bool onlyWhileKinematic) const;
};

// One builder per kind of entry, in the order the course builder runs them.
void BuildBlocks(CourseBuildContext& c);
void BuildControlPoints(CourseBuildContext& c);
void BuildSpawnGroups(CourseBuildContext& c);
void BuildRespawnPoints(CourseBuildContext& c);
void BuildHexagonFloors(CourseBuildContext& c);
void BuildDoorWalls(CourseBuildContext& c);
void BuildVolleys(CourseBuildContext& c);
void BuildSweepers(CourseBuildContext& c);
void BuildPlatforms(CourseBuildContext& c);
void BuildTriggers(CourseBuildContext& c);
void BuildLinks(CourseBuildContext& c);
void BuildFinishArch(CourseBuildContext& c);
/// After everything is built: the check that the navigation surface connects every spawn
/// group to the finish. The build starts here (on a worker thread when asked); the check
/// that is returned waits for it and throws the ContentError. Empty when the same course
/// passed before in this process.
std::function<void()> PrepareCourseCheck(CourseBuildContext& c, bool buildInBackground);

}  // namespace game
