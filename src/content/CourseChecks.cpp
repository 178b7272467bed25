#include <functional>
#include <set>
#include <string>

#include "characters/BotControlPoint.h"
#include "content/ContentError.h"
#include "content/CourseBuildContext.h"
#include "courses/Location.h"
#include "match/FinishTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"

namespace game {

using platform::Vec3;

// A race on this course must be able to end: there is a finish volume, and the navigation
// surface leads from every spawn group into it. Bots follow the surface, so a finish they
// cannot reach would leave the stage running until the frame cap.
void CheckCourseCanEnd(CourseBuildContext& c) {
  // The answer depends on the file alone: a scene loaded again (after every match) need not
  // build the navigation of every course to ask again. Each surface still builds its own
  // mesh when its course first shows.
  static std::set<size_t> passed;
  const size_t key = std::hash<std::string>{}(c.file + '\n' + c.j.dump());
  if (passed.count(key)) return;
  std::vector<Vec3> finishes;
  for (FinishTrigger* f : c.root->GetComponentsInChildren<FinishTrigger>(true))
    finishes.push_back(f->transform().position());
  if (finishes.empty()) throw ContentError(c.file, "triggers", "the course has no 'finish' volume");
  if (!c.surface->BuildNavMesh()) throw ContentError(c.file, "course", "nothing walkable for the navigation surface");
  const platform::NavMeshData& mesh = c.surface->navMeshData();
  const Location& l = *c.location;
  std::vector<bool> groupChecked(l.m_BotInitialControlPoints.size(), false);
  for (const auto& s : l.m_SpawnPoints) {
    platform::Transform* spawn = s.Get();
    const std::string& groupName = spawn->parent()->gameObject().name;
    const size_t group = static_cast<size_t>(std::stoi(groupName));
    if (groupChecked[group]) continue;
    groupChecked[group] = true;
    const std::string entry = "spawn group '" + groupName + "'";
    const platform::NavMeshHit from = mesh.SamplePosition(spawn->position(), 2.0f);
    if (!from.hit) throw ContentError(c.file, entry, "its first spawn point is not on the navigation surface");
    bool reached = false;
    for (const Vec3& finish : finishes) {
      const platform::NavMeshHit to = mesh.SamplePosition(finish, 4.0f);
      platform::NavMeshPath path;
      if (to.hit && mesh.CalculatePath(from.position, to.position, path) &&
          path.status() == platform::NavMeshPathStatus::Complete)
        reached = true;
    }
    if (!reached) throw ContentError(c.file, entry, "the navigation surface does not lead from it to the finish");
  }
  passed.insert(key);
}

}  // namespace game
