/*
 * Turns a layout text into a complete course under one root object, or leaves an error and no
 * half-built pieces once the builders have started. The text is parsed, the root gets its
 * navigation surface and location, and the entry builders then run in a fixed order on one shared
 * context. Last comes the check that the course can end, run at once or handed to the caller's
 * pending list. A separate authoring path builds just the hexagon floors in a temporary root to
 * compute their neighbour lists.
 */
#include "content/CourseBuilder.h"

#include <algorithm>

#include "content/ContentError.h"
#include "content/CourseBuildContext.h"
#include "content/JsonFile.h"
#include "courses/FallingHexagon.h"
#include "courses/HexagonPaths.h"
#include "courses/Location.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSurface.h"

namespace game {

Location* CourseBuilder::Build(platform::Scene& scene, const std::filesystem::path& path, int competitors,
                               const Visuals& visuals, PendingChecks* later) {
  return Parse(scene, JsonFile::ReadText(path), path.filename().string(), competitors, visuals, later);
}

Location* CourseBuilder::Parse(platform::Scene& scene, const std::string& text, const std::string& file,
                               int competitors, const Visuals& visuals, PendingChecks* later) {
  // Parsing and the reads of id and name come before any object is created, so a failure there
  // leaves the scene untouched.
  const nlohmann::json j = JsonFile::Parse(text, file);
  if (!j.is_object()) throw ContentError(file, "file", "expected an object");
  const int id = JsonFile::Int(file, j, "id", "course");
  const std::string name = JsonFile::String(file, j, "name", "course");

  // The context holds references to locals such as `j`, so it is valid only during this call; work
  // left for later must capture its own copies.
  CourseBuildContext c{scene, file, j, visuals, competitors};
  c.root = scene.CreateObject("Course " + std::to_string(id) + " " + name);
  c.surface = c.root->AddComponent<platform::NavMeshSurface>();
  c.surface->buildOnStart = true;
  c.surface->spreadBuilds = true;  // a course first shows at a stage change: no frame stalls
  // A course may coarsen its navigation (a floor rebuilt mid-race must rebuild fast).
  if (JsonFile::Has(j, "navigation")) {
    const auto& n = JsonFile::Field(file, j, "navigation", "course");
    // The surface's present value is the fallback, so a course can set one of the two settings and
    // keep the other.
    c.surface->settings.voxelSize =
        JsonFile::FloatOr(file, n, "voxelSize", "navigation", c.surface->settings.voxelSize, 0.05f, 1.0f);
    c.surface->settings.tileSize = JsonFile::IntOr(file, n, "tileSize", "navigation", c.surface->settings.tileSize);
    if (c.surface->settings.tileSize < 8 || c.surface->settings.tileSize > 256)
      throw ContentError(file, "navigation", "'tileSize' must be from 8 to 256 voxels");
  }
  // The builders append to this location and the final check reads its spawn points, so it must
  // exist before the first of them runs.
  c.location = c.root->AddComponent<Location>();
  c.location->m_LocationId = id;
  c.location->m_RootGameObject = c.root;
  c.location->m_NavmeshSurface = c.surface;
  try {
    // The order matters: door walls look up control points by id, so those must be built first,
    // and the check needs the finish volumes and spawn groups in place.
    BuildBlocks(c);
    BuildControlPoints(c);
    BuildSpawnGroups(c);
    BuildRespawnPoints(c);
    BuildHexagonFloors(c);
    BuildDoorWalls(c);
    BuildVolleys(c);
    BuildSweepers(c);
    BuildPlatforms(c);
    BuildTriggers(c);
    BuildLinks(c);
    BuildFinishArch(c);
    // `later` decides two things at once: the navigation is built in the background, and its check
    // is deferred. The result is empty for a course that has already passed.
    std::function<void()> check = PrepareCourseCheck(c, later != nullptr);
    if (check && later) {
      // By the time this runs, the surrounding try block is long gone, so the check carries its
      // own cleanup. It holds a Ref instead of a pointer because the course may have been
      // destroyed in the meantime.
      later->Add([check = std::move(check), root = platform::Ref<platform::GameObject>(c.root)] {
        try {
          check();
        } catch (...) {
          if (platform::GameObject* r = root.Get()) r->scene().Destroy(r);
          throw;
        }
      });
    } else if (check) {
      check();
    }
  } catch (...) {
    scene.Destroy(c.root);
    throw;
  }
  return c.location;
}

std::string CourseBuilder::WithHexagonNeighbours(platform::Scene& scene, const std::string& text,
                                                 const std::string& file, const Visuals& visuals) {
  // With exceptions turned off, bad text yields a discarded value, which is then reported as a
  // ContentError.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw ContentError(file, "file", "is not valid JSON");
  // Only the floors are copied, so no other entry is built; the full document in `j` stays intact
  // for the output.
  nlohmann::json floors = {{"hexFloors", JsonFile::ArrayOr(file, j, "hexFloors", "course")}};
  // The floor builder insists on one neighbour list per tile, so stored lists are replaced by
  // empty ones: three tiles get [[], [], []].
  for (auto& f : floors["hexFloors"])
    if (f.is_object() && f.contains("tiles") && f["tiles"].is_array())
      f["neighbours"] = nlohmann::json(f["tiles"].size(), nlohmann::json::array());
  CourseBuildContext c{scene, file, floors, visuals, 0};
  c.root = scene.CreateObject("Authoring");
  c.surface = c.root->AddComponent<platform::NavMeshSurface>();
  c.location = c.root->AddComponent<Location>();
  BuildHexagonFloors(c);
  // The builder adds one path set per floor in file order, so `f` indexes both the built floors
  // and the JSON list.
  for (size_t f = 0; f < c.location->m_HexagonPaths.size(); ++f) {
    HexagonPaths* paths = c.location->m_HexagonPaths[f].Get();
    paths->FindNearest();
    nlohmann::json lists = nlohmann::json::array();
    for (const platform::Ref<FallingHexagon>& tile : paths->m_AllHexagons) {
      nlohmann::json list = nlohmann::json::array();
      // A neighbour is stored as its position in the floor's tile list: a match on the third tile
      // is written as 2.
      for (const platform::Ref<FallingHexagon>& n : tile->m_NearestHexagons)
        list.push_back(std::find(paths->m_AllHexagons.begin(), paths->m_AllHexagons.end(), n) -
                       paths->m_AllHexagons.begin());
      lists.push_back(list);
    }
    j["hexFloors"][f]["neighbours"] = lists;
  }
  scene.Destroy(c.root);
  // Output is indented by one space, and object keys come out sorted, whatever their order in the
  // input.
  return j.dump(1) + "\n";
}

}  // namespace game
