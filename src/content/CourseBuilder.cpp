#include "content/CourseBuilder.h"

#include <charconv>
#include <map>

#include "characters/BotControlPoint.h"
#include "characters/FellToTheLowerLevelTrigger.h"
#include "characters/ForceChangeBotMovementDirectionTrigger.h"
#include "characters/JumpTrigger.h"
#include "characters/RespawnPoint.h"
#include "content/ContentError.h"
#include "content/JsonFile.h"
#include "courses/Location.h"
#include "match/FinishTrigger.h"
#include "match/KnockoutTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshLink.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"

namespace game {

using nlohmann::json;
using platform::GameObject;
using platform::Vec3;

namespace {

struct Reader {
  std::string file;

  Vec3 Vector(const json& object, const std::string& key, const std::string& entry) const {
    const json& v = JsonFile::Field(file, object, key, entry);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      throw ContentError(file, entry, "'" + key + "' must be [x, y, z]");
    return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  }
};

GameObject* TriggerBox(platform::Scene& scene, GameObject& parent, const std::string& name, const Vec3& center,
                       const Vec3& size) {
  GameObject* go = scene.CreateObject(name, &parent.transform());
  go->transform().SetPosition(center);
  auto* box = go->AddComponent<platform::BoxCollider>(Vec3(0.0f), size);
  box->SetIsTrigger(true);
  return go;
}

}  // namespace

Location* CourseBuilder::Build(platform::Scene& scene, const std::filesystem::path& path, int competitors,
                               const Visuals& visuals) {
  const Reader r{path.filename().string()};
  const std::string& file = r.file;
  const json j = JsonFile::Load(path);
  const int id = JsonFile::Int(file, j, "id", "course");
  const std::string name = JsonFile::String(file, j, "name", "course");

  GameObject* root = scene.CreateObject("Course " + std::to_string(id) + " " + name);
  auto* surface = root->AddComponent<platform::NavMeshSurface>();
  surface->buildOnStart = true;

  // Floors, walls and obstacles.
  const auto& blocks = JsonFile::Array(file, j, "blocks", "course");
  GameObject* level = scene.CreateObject("Level", &root->transform());
  for (size_t i = 0; i < blocks.size(); ++i) {
    const json& b = blocks[i];
    const std::string entry = "block " + std::to_string(i);
    const std::string blockName = JsonFile::String(file, b, "name", entry);
    const std::string shape = JsonFile::String(file, b, "shape", entry + " '" + blockName + "'");
    const std::string colour = JsonFile::String(file, b, "color", entry + " '" + blockName + "'");
    GameObject* go = scene.CreateObject(blockName, &level->transform());
    Vec3 size;
    if (shape == "box") {
      size = r.Vector(b, "size", entry);
      go->transform().SetPosition(r.Vector(b, "center", entry));
    } else if (shape == "ramp") {
      // A sloped slab whose top surface runs from `from` to `to`.
      const Vec3 from = r.Vector(b, "from", entry), to = r.Vector(b, "to", entry);
      const float width = JsonFile::Float(file, b, "width", entry);
      const float thickness = JsonFile::Float(file, b, "thickness", entry);
      const Vec3 along = to - from;
      if (glm::length(along) < 0.01f) throw ContentError(file, entry + " '" + blockName + "'", "'from' equals 'to'");
      const platform::Quat rot = platform::LookRotation(along, platform::kUp);
      size = Vec3(width, thickness, glm::length(along));
      go->transform().SetPositionAndRotation((from + to) * 0.5f - rot * Vec3(0.0f, thickness * 0.5f, 0.0f), rot);
    } else {
      throw ContentError(file, entry + " '" + blockName + "'", "unknown shape '" + shape + "' (box or ramp)");
    }
    if (size.x <= 0 || size.y <= 0 || size.z <= 0)
      throw ContentError(file, entry + " '" + blockName + "'", "sizes must be positive");
    go->AddComponent<platform::BoxCollider>(Vec3(0.0f), size);
    if (visuals.block) visuals.block(*go, shape, size, colour);
  }

  auto* location = root->AddComponent<Location>();
  location->m_LocationId = id;
  location->m_RootGameObject = root;

  // Control points first: everything else refers to them by id.
  std::map<std::string, BotControlPoint*> points;
  GameObject* cpRoot = scene.CreateObject("BotControlPoints", &root->transform());
  const auto& cps = JsonFile::Array(file, j, "controlPoints", "course");
  for (size_t i = 0; i < cps.size(); ++i) {
    const json& c = cps[i];
    const std::string cpId = JsonFile::String(file, c, "id", "control point " + std::to_string(i));
    const std::string entry = "control point '" + cpId + "'";
    if (points.count(cpId)) throw ContentError(file, entry, "the id is used twice");
    GameObject* go = scene.CreateObject(cpId, &cpRoot->transform());
    auto* cp = go->AddComponent<BotControlPoint>();
    cp->pointA = &scene.CreateObject("A", &go->transform())->transform();
    cp->pointB = &scene.CreateObject("B", &go->transform())->transform();
    cp->pointA->SetPosition(r.Vector(c, "a", entry));
    cp->pointB->SetPosition(r.Vector(c, "b", entry));
    cp->isFinish = JsonFile::Bool(file, c, "finish", entry);
    cp->m_ReturnOnlyEnabledControlPoints = c.value("onlyEnabled", false);
    points[cpId] = cp;
  }
  auto lookup = [&](const json& idValue, const std::string& entry) {
    if (!idValue.is_string()) throw ContentError(file, entry, "control points are named by their id text");
    auto it = points.find(idValue.get<std::string>());
    if (it == points.end()) throw ContentError(file, entry, "no control point '" + idValue.get<std::string>() + "'");
    return it->second;
  };
  auto lookupList = [&](const json& owner, const std::string& key, const std::string& entry) {
    std::vector<BotControlPoint*> out;
    for (const json& v : JsonFile::Array(file, owner, key, entry)) out.push_back(lookup(v, entry));
    if (out.empty()) throw ContentError(file, entry, "'" + key + "' must name at least one control point");
    return out;
  };
  for (size_t i = 0; i < cps.size(); ++i) {
    const json& c = cps[i];
    BotControlPoint* cp = points[c["id"].get<std::string>()];
    const std::string entry = "control point '" + c["id"].get<std::string>() + "'";
    for (const json& v : JsonFile::Array(file, c, "next", entry)) cp->nextControlPoints.push_back(lookup(v, entry));
    if (!cp->isFinish && cp->nextControlPoints.empty())
      throw ContentError(file, entry, "is not a finish and has no successor in 'next'");
  }
  const auto& initial = JsonFile::Array(file, j, "initialControlPoints", "course");
  for (size_t g = 0; g < initial.size(); ++g) {
    BotControlPointsCollection collection;
    const std::string entry = "initialControlPoints group " + std::to_string(g);
    if (!initial[g].is_array() || initial[g].empty()) throw ContentError(file, entry, "must list control points");
    for (const json& v : initial[g]) collection.m_BotsInitialControlPoints.push_back(lookup(v, entry));
    location->m_BotInitialControlPoints.push_back(std::move(collection));
  }

  // Spawn points under integer-named groups: the group name indexes initialControlPoints.
  GameObject* spawnRoot = scene.CreateObject("SpawnPoints", &root->transform());
  for (const json& g : JsonFile::Array(file, j, "spawnGroups", "course")) {
    const std::string groupName = JsonFile::String(file, g, "name", "spawn group");
    const std::string entry = "spawn group '" + groupName + "'";
    int index = -1;
    const auto [end, ec] = std::from_chars(groupName.data(), groupName.data() + groupName.size(), index);
    if (ec != std::errc() || end != groupName.data() + groupName.size() || index < 0 ||
        index >= static_cast<int>(location->m_BotInitialControlPoints.size()))
      throw ContentError(file, entry,
                         "the name must be an index into initialControlPoints (0 to " +
                             std::to_string(location->m_BotInitialControlPoints.size() - 1) + ")");
    GameObject* group = scene.CreateObject(groupName, &spawnRoot->transform());
    for (const json& p : JsonFile::Array(file, g, "points", entry)) {
      if (!p.is_array() || p.size() != 4) throw ContentError(file, entry, "a point is [x, y, z, yaw degrees]");
      GameObject* s = scene.CreateObject("Spawn", &group->transform());
      s->transform().SetPositionAndRotation(Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>()),
                                            platform::Euler(0.0f, p[3].get<float>(), 0.0f));
      location->m_SpawnPoints.emplace_back(&s->transform());
    }
  }
  if (static_cast<int>(location->m_SpawnPoints.size()) < competitors)
    throw ContentError(file, "spawnGroups",
                       std::to_string(location->m_SpawnPoints.size()) + " spawn points for " +
                           std::to_string(competitors) + " competitors");

  GameObject* respawnRoot = scene.CreateObject("RespawnPoints", &root->transform());
  const auto& respawns = JsonFile::Array(file, j, "respawnPoints", "course");
  if (respawns.empty()) throw ContentError(file, "respawnPoints", "a course needs at least one respawn point");
  for (size_t i = 0; i < respawns.size(); ++i) {
    const std::string entry = "respawn point " + std::to_string(i);
    GameObject* go = scene.CreateObject("RespawnPoint", &respawnRoot->transform());
    go->transform().SetPositionAndRotation(
        r.Vector(respawns[i], "position", entry),
        platform::Euler(0.0f, JsonFile::Float(file, respawns[i], "yaw", entry), 0.0f));
    auto* rp = go->AddComponent<RespawnPoint>();
    rp->m_BotControlPoints = lookupList(respawns[i], "controlPoints", entry);
    location->m_ReSpawnPoints.emplace_back(rp);
  }

  GameObject* triggerRoot = scene.CreateObject("Triggers", &root->transform());
  const auto& triggers = JsonFile::Array(file, j, "triggers", "course");
  for (size_t i = 0; i < triggers.size(); ++i) {
    const json& t = triggers[i];
    const std::string kind = JsonFile::String(file, t, "kind", "trigger " + std::to_string(i));
    const std::string entry = "trigger " + std::to_string(i) + " '" + kind + "'";
    GameObject* go = TriggerBox(scene, *triggerRoot, kind, r.Vector(t, "center", entry), r.Vector(t, "size", entry));
    if (kind == "jump") {
      go->AddComponent<JumpTrigger>();
    } else if (kind == "forceChange") {
      go->AddComponent<ForceChangeBotMovementDirectionTrigger>()->m_Chance = JsonFile::Float(file, t, "chance", entry);
    } else if (kind == "fellToLower") {
      go->AddComponent<FellToTheLowerLevelTrigger>()->m_BotControlPoints = lookupList(t, "controlPoints", entry);
    } else if (kind == "knockout") {
      go->AddComponent<KnockoutTrigger>();
    } else if (kind == "finish") {
      go->AddComponent<FinishTrigger>();
    } else {
      throw ContentError(file, entry, "unknown kind (jump, forceChange, fellToLower, knockout or finish)");
    }
  }

  GameObject* linkRoot = scene.CreateObject("Links", &root->transform());
  for (const json& l : JsonFile::Array(file, j, "links", "course")) {
    auto* link = scene.CreateObject("Link", &linkRoot->transform())->AddComponent<platform::NavMeshLink>();
    link->startPoint = r.Vector(l, "from", "link");
    link->endPoint = r.Vector(l, "to", "link");
    link->bidirectional = l.value("bidirectional", false);
  }

  if (j.contains("finishArch")) {
    const json& a = j["finishArch"];
    GameObject* arch = scene.CreateObject("FinishArch", &root->transform());
    arch->transform().SetPosition(r.Vector(a, "position", "finishArch"));
    if (visuals.finishArch)
      visuals.finishArch(*arch, JsonFile::Float(file, a, "width", "finishArch"),
                         JsonFile::Float(file, a, "height", "finishArch"));
  }
  return location;
}

}  // namespace game
