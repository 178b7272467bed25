#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "characters/BotControlPoint.h"
#include "content/ContentError.h"
#include "content/CourseBuildContext.h"
#include "content/Palette.h"
#include "courses/Location.h"
#include "match/FinishTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"

namespace game {

using platform::Vec3;

namespace {
// The answer depends on the file alone: a scene loaded again (after every match) need not
// build the navigation of every course to ask again. Each surface still builds its own
// mesh when its course first shows.
std::set<size_t>& Passed() {
  static std::set<size_t> passed;
  return passed;
}

// Every "color" anywhere in the file names a palette colour: another would draw grey in silence.
// The parse bounds the nesting, so the walk stays shallow.
void CheckColours(const std::string& file, const nlohmann::json& v, const std::string& entry) {
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string at = entry.empty() ? it.key() : entry + "/" + it.key();
      if (it.key() == "color" && !(it->is_string() && Palette::Has(it->get<std::string>())))
        throw ContentError(file, at, "'" + it->dump() + "' is not a colour of the palette (" + Palette::Names() + ")");
      CheckColours(file, *it, at);
    }
  } else if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i) CheckColours(file, v[i], entry + "/" + std::to_string(i));
  }
}
}  // namespace

// A race on this course must be able to end: there is a finish volume, and the navigation
// surface leads from every spawn group into it. Bots follow the surface, so a finish they
// cannot reach would leave the stage running until the frame cap.
std::function<void()> PrepareCourseCheck(CourseBuildContext& c, bool buildInBackground) {
  CheckColours(c.file, c.j, "");
  const size_t key = std::hash<std::string>{}(c.file + '\n' + c.j.dump());
  if (Passed().count(key)) return {};
  std::vector<Vec3> finishes;
  for (FinishTrigger* f : c.root->GetComponentsInChildren<FinishTrigger>(true))
    finishes.push_back(f->transform().position());
  if (finishes.empty()) throw ContentError(c.file, "triggers", "the course has no 'finish' volume");
  // Each group's first spawn point, in the order the spawn points come.
  std::vector<std::pair<std::string, Vec3>> groups;
  std::vector<bool> seen(c.location->m_BotInitialControlPoints.size(), false);
  for (const auto& s : c.location->m_SpawnPoints) {
    platform::Transform* spawn = s.Get();
    const std::string& groupName = spawn->parent()->gameObject().name;
    const size_t group = static_cast<size_t>(std::stoi(groupName));
    if (seen[group]) continue;
    seen[group] = true;
    groups.emplace_back(groupName, spawn->position());
  }
  if (buildInBackground)
    c.surface->BuildInBackground();
  else
    c.surface->BuildNavMesh();
  platform::Ref<platform::NavMeshSurface> surface(c.surface);
  return [surface, file = c.file, key, finishes = std::move(finishes), groups = std::move(groups)] {
    const platform::NavMeshData& mesh = surface->navMeshData();
    if (!mesh.IsBuilt()) throw ContentError(file, "course", "nothing walkable for the navigation surface");
    for (const auto& [groupName, position] : groups) {
      const std::string entry = "spawn group '" + groupName + "'";
      const platform::NavMeshHit from = mesh.SamplePosition(position, 2.0f);
      if (!from.hit) throw ContentError(file, entry, "its first spawn point is not on the navigation surface");
      bool reached = false;
      for (const Vec3& finish : finishes) {
        const platform::NavMeshHit to = mesh.SamplePosition(finish, 4.0f);
        platform::NavMeshPath path;
        if (to.hit && mesh.CalculatePath(from.position, to.position, path) &&
            path.status() == platform::NavMeshPathStatus::Complete)
          reached = true;
      }
      if (!reached) throw ContentError(file, entry, "the navigation surface does not lead from it to the finish");
    }
    Passed().insert(key);
  };
}

void CourseBuilder::PendingChecks::Run() {
  std::vector<std::function<void()>> checks;
  checks.swap(m_Checks);
  for (auto& check : checks) check();
}

}  // namespace game
