/*
 * Builds what competitors are placed on and steered by: the control-point graph, its starting
 * groups, the spawn points and the respawn points. BuildControlPoints fills the context's id map
 * and the location's starting groups. BuildSpawnGroups checks its group names against those
 * starting groups, and BuildRespawnPoints looks up control points through the context, so both
 * must run after it. Bad course data throws a ContentError that names the entry.
 */
#include <charconv>

#include "characters/BotControlPoint.h"
#include "characters/RespawnPoint.h"
#include "content/ContentError.h"
#include "content/CourseBuildContext.h"
#include "content/JsonFile.h"
#include "courses/Location.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

// The bot control-point graph and the first control points of every spawn group. Points
// come first: everything else names them by id.
void BuildControlPoints(CourseBuildContext& c) {
  GameObject* cpRoot = c.Group("BotControlPoints");
  const auto& cps = JsonFile::Array(c.file, c.j, "controlPoints", "course");
  // Keeps the points in file order, so the second pass can pair ordered[i] with cps[i]; the id map
  // alone does not tell which entry a point came from.
  std::vector<BotControlPoint*> ordered;
  for (size_t i = 0; i < cps.size(); ++i) {
    const auto& p = cps[i];
    const std::string cpId = JsonFile::String(c.file, p, "id", "control point " + std::to_string(i));
    const std::string entry = "control point '" + cpId + "'";
    // Checked before anything is created, because the assignment to c.points below would otherwise
    // quietly replace the earlier point and send links to the wrong one.
    if (c.points.count(cpId)) throw ContentError(c.file, entry, "the id is used twice");
    GameObject* go = c.scene.CreateObject(cpId, &cpRoot->transform());
    auto* cp = go->AddComponent<BotControlPoint>();
    cp->pointA = &c.scene.CreateObject("A", &go->transform())->transform();
    cp->pointB = &c.scene.CreateObject("B", &go->transform())->transform();
    cp->pointA->SetPosition(c.Position(p, "a", entry));
    cp->pointB->SetPosition(c.Position(p, "b", entry));
    cp->isFinish = JsonFile::Bool(c.file, p, "finish", entry);
    cp->m_ReturnOnlyEnabledControlPoints = JsonFile::BoolOr(c.file, p, "onlyEnabled", entry, false);
    c.points[cpId] = cp;
    ordered.push_back(cp);
  }
  // Successors need a second pass: 'next' may name a point listed later in the file, which does
  // not exist until the first loop has finished.
  for (size_t i = 0; i < cps.size(); ++i) {
    BotControlPoint* cp = ordered[i];
    const std::string entry = "control point '" + cp->gameObject().name + "'";
    for (const auto& v : JsonFile::Array(c.file, cps[i], "next", entry))
      cp->nextControlPoints.push_back(c.Point(v, entry));
    // A bot that reaches a point without successors has nowhere to go, so only a finish may end
    // the graph. A finish may still list successors.
    if (!cp->isFinish && cp->nextControlPoints.empty())
      throw ContentError(c.file, entry, "is not a finish and has no successor in 'next'");
  }
  const auto& initial = JsonFile::Array(c.file, c.j, "initialControlPoints", "course");
  for (size_t g = 0; g < initial.size(); ++g) {
    const std::string entry = "initialControlPoints group " + std::to_string(g);
    // An empty group is refused here. An empty outer list passes, but then no spawn group name can
    // be a valid index.
    if (!initial[g].is_array() || initial[g].empty()) throw ContentError(c.file, entry, "must list control points");
    BotControlPointsCollection collection;
    for (const auto& v : initial[g]) collection.m_BotsInitialControlPoints.push_back(c.Point(v, entry));
    c.location->m_BotInitialControlPoints.push_back(std::move(collection));
  }
}

// Spawn points under integer-named groups: the group name indexes initialControlPoints.
void BuildSpawnGroups(CourseBuildContext& c) {
  GameObject* spawnRoot = c.Group("SpawnPoints");
  Location& l = *c.location;
  for (const auto& g : JsonFile::Array(c.file, c.j, "spawnGroups", "course")) {
    const std::string groupName = JsonFile::String(c.file, g, "name", "spawn group");
    const std::string entry = "spawn group '" + groupName + "'";
    int index = -1;
    // The whole name must be a number. from_chars stops at the first character it cannot use, so
    // "1a" parses as 1 but leaves end short of the name's end, and an empty name sets ec. With
    // three starting groups "2" passes, while "3" and "-1" fail on range.
    const auto [end, ec] = std::from_chars(groupName.data(), groupName.data() + groupName.size(), index);
    if (ec != std::errc() || end != groupName.data() + groupName.size() || index < 0 ||
        index >= static_cast<int>(l.m_BotInitialControlPoints.size()))
      throw ContentError(c.file, entry,
                         "the name must be an index into initialControlPoints (0 to " +
                             std::to_string(static_cast<int>(l.m_BotInitialControlPoints.size()) - 1) + ")");
    GameObject* group = c.scene.CreateObject(groupName, &spawnRoot->transform());
    for (const auto& p : JsonFile::Array(c.file, g, "points", entry)) {
      // The yaw is read in the same call as the coordinates, so it is held to the same limits as
      // they are.
      const auto v = JsonFile::Numbers(c.file, p, "a point [x, y, z, yaw degrees]", entry, 4,
                                       -CourseLimits::kCoordinate, CourseLimits::kCoordinate);
      GameObject* s = c.scene.CreateObject("Spawn", &group->transform());
      s->transform().SetPositionAndRotation(Vec3(v[0], v[1], v[2]), platform::Euler(0.0f, v[3], 0.0f));
      // Spawn points of all groups go into one flat list; the group survives only as the parent
      // object, whose name is the index.
      l.m_SpawnPoints.emplace_back(&s->transform());
    }
  }
  // The total over all groups must cover the competitors, so a single group may be small or even
  // empty.
  if (static_cast<int>(l.m_SpawnPoints.size()) < c.competitors)
    throw ContentError(
        c.file, "spawnGroups",
        std::to_string(l.m_SpawnPoints.size()) + " spawn points for " + std::to_string(c.competitors) + " competitors");
}

// Places the respawn points, each turned about the vertical axis only, and gives them the control
// points a bot can continue from. Unlike the spawn points, which are stored as bare transforms,
// these are stored as components because they carry that list.
void BuildRespawnPoints(CourseBuildContext& c) {
  GameObject* respawnRoot = c.Group("RespawnPoints");
  const auto& respawns = JsonFile::Array(c.file, c.j, "respawnPoints", "course");
  if (respawns.empty()) throw ContentError(c.file, "respawnPoints", "a course needs at least one respawn point");
  for (size_t i = 0; i < respawns.size(); ++i) {
    const std::string entry = "respawn point " + std::to_string(i);
    GameObject* go = c.scene.CreateObject("RespawnPoint", &respawnRoot->transform());
    go->transform().SetPositionAndRotation(
        c.Position(respawns[i], "position", entry),
        platform::Euler(0.0f, JsonFile::Float(c.file, respawns[i], "yaw", entry, -3600.0f, 3600.0f), 0.0f));
    auto* rp = go->AddComponent<RespawnPoint>();
    rp->m_BotControlPoints = c.Points(respawns[i], "controlPoints", entry);
    rp->m_ReturnOnlyEnabledControlPoints = JsonFile::BoolOr(c.file, respawns[i], "onlyEnabled", entry, false);
    c.location->m_ReSpawnPoints.emplace_back(rp);
  }
}

}  // namespace game
