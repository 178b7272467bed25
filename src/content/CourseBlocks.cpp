/*
 * Turns the course's block list into colliders under one Level group. Each entry is first resolved
 * by shape to a size and a pose, after which boxes and ramps share the same collider, look and
 * optional rigid body steps. Loose bodies are handed to the Location, so the context must hold one
 * before this runs.
 */
#include "content/ContentError.h"
#include "content/CourseBuildContext.h"
#include "content/JsonFile.h"
#include "courses/Location.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

// Floors, walls and loose crates: boxes and ramps (sloped slabs whose top runs from `from` to `to`).
void BuildBlocks(CourseBuildContext& c) {
  const auto& blocks = JsonFile::Array(c.file, c.j, "blocks", "course");
  GameObject* level = c.Group("Level");
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto& b = blocks[i];
    const std::string blockName = JsonFile::String(c.file, b, "name", "block " + std::to_string(i));
    // From here on errors carry index and name, as in "block 3 'Floor'"; a missing name can only
    // be reported by index.
    const std::string entry = "block " + std::to_string(i) + " '" + blockName + "'";
    const std::string shape = JsonFile::String(c.file, b, "shape", entry);
    const std::string colour = JsonFile::String(c.file, b, "color", entry);
    GameObject* go = c.scene.CreateObject(blockName, &level->transform());
    Vec3 size;
    if (shape == "box") {
      size = c.Size(b, "size", entry);
      go->transform().SetPositionAndRotation(c.Position(b, "center", entry),
                                             platform::Euler(0.0f, c.Angle(b, "yaw", entry, 0.0f), 0.0f));
    } else if (shape == "ramp") {
      const Vec3 from = c.Position(b, "from", entry), to = c.Position(b, "to", entry);
      const float width = c.Length(b, "width", entry), thickness = c.Length(b, "thickness", entry);
      const Vec3 along = to - from;
      // The lower limit also keeps LookRotation from being given a zero direction.
      if (glm::length(along) < 0.01f || glm::length(along) > CourseLimits::kSize)
        throw ContentError(c.file, entry, "'from' and 'to' must be 0.01 to 500 m apart");
      const platform::Quat rot = platform::LookRotation(along, platform::kUp);
      size = Vec3(width, thickness, glm::length(along));
      // The line from `from` to `to` is the top face, so the centre sinks half a thickness along
      // the slab's own up axis. From (0,0,0) to (0,0,10) with thickness 1, the centre is
      // (0,-0.5,5) and the top stays at height 0.
      go->transform().SetPositionAndRotation((from + to) * 0.5f - rot * Vec3(0.0f, thickness * 0.5f, 0.0f), rot);
    } else {
      throw ContentError(c.file, entry, "unknown shape '" + shape + "' (box or ramp)");
    }
    go->AddComponent<platform::BoxCollider>(Vec3(0.0f), size);
    c.Look(*go, shape, size, colour);
    // A loose body: pushed about during a stage, put back before the next.
    if (JsonFile::Has(b, "mass")) {
      auto* body = go->AddComponent<platform::Rigidbody>();
      body->SetMass(JsonFile::Float(c.file, b, "mass", entry, 0.1f, 10000.0f));
      c.location->m_Rigidbodys.emplace_back(body);
    }
  }
}

}  // namespace game
