/*
 * Builds each wall as a group of separate physics bodies, one per door, and registers it with the
 * location. A wall's settings are read and checked before its doors are made, and its control
 * points are resolved afterwards, so the control points must already be built. Which doors are
 * frozen is not decided here; only their number is stored.
 */
#include "characters/BotControlPoint.h"
#include "content/ContentError.h"
#include "content/CourseBuildContext.h"
#include "content/JsonFile.h"
#include "content/Layers.h"
#include "courses/Doors.h"
#include "courses/Location.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using platform::GameObject;

// Rows of pushable doors, a few of them frozen hard at every stage.
void BuildDoorWalls(CourseBuildContext& c) {
  const auto& walls = c.List("doorWalls");
  for (size_t w = 0; w < walls.size(); ++w) {
    const auto& d = walls[w];
    const std::string entry =
        "door wall '" + JsonFile::String(c.file, d, "name", "door wall " + std::to_string(w)) + "'";
    GameObject* wallObject = c.Group(JsonFile::String(c.file, d, "name", entry));
    auto* wall = wallObject->AddComponent<Doors>();
    wall->m_CollisionLayer = Layers::kCourse;
    wall->m_DefaultLayer = Layers::kCourse;
    wall->m_HardDoors = JsonFile::IntOr(c.file, d, "hardDoors", entry, 2);
    const auto& doors = JsonFile::Array(c.file, d, "doors", entry);
    const std::string colour = JsonFile::StringOr(c.file, d, "color", entry, "sky");
    // At least one door must stay pushable. With the default of 2 a wall needs three doors or
    // more, and an empty wall fails even with 0.
    if (wall->m_HardDoors < 0 || wall->m_HardDoors >= static_cast<int>(doors.size()))
      throw ContentError(c.file, entry,
                         "'hardDoors' " + std::to_string(wall->m_HardDoors) + " must be from 0 to one less than its " +
                             std::to_string(doors.size()) + " doors");
    for (size_t i = 0; i < doors.size(); ++i) {
      const std::string doorEntry = entry + " door " + std::to_string(i);
      GameObject* go = c.scene.CreateObject("Door", &wallObject->transform());
      // The listed centre is a world position and becomes the door's origin, so the collider below
      // needs no offset.
      go->transform().SetPosition(c.Position(doors[i], "center", doorEntry));
      const platform::Vec3 size = c.Size(doors[i], "size", doorEntry);
      go->AddComponent<platform::BoxCollider>(platform::Vec3(0.0f), size);
      auto* body = go->AddComponent<platform::Rigidbody>();
      // The mass is optional: 6 when left out, otherwise from 0.1 to 10000.
      body->SetMass(JsonFile::FloatOr(c.file, doors[i], "mass", doorEntry, 6.0f, 0.1f, 10000.0f));
      c.Look(*go, "box", size, colour);
      c.ImpactSound(*go, "door_bump", true);
      // A door can hold several bodies; each one built here has exactly one.
      Door door;
      door.m_Rigidbodys.emplace_back(body);
      wall->m_Doors.push_back(std::move(door));
    }
    // Spare control points are allowed but too few are not: five doors with four points is an
    // error. A repeated id counts each time it is listed.
    wall->m_BotControlPoints = c.Points(d, "controlPoints", entry);
    if (wall->m_BotControlPoints.size() < wall->m_Doors.size())
      throw ContentError(c.file, entry,
                         std::to_string(wall->m_BotControlPoints.size()) + " control points for " +
                             std::to_string(wall->m_Doors.size()) + " doors");
    // The wall is registered only after all its checks have passed.
    c.location->m_Doors.emplace_back(wall);
  }
}

}  // namespace game
