/*
 * Builds the ball launchers of a course from its "volleys" entries. Each entry becomes one group
 * object that carries the launcher's timing and aim, with its balls as child physics bodies that
 * the launcher lists. A finished launcher is filed in the build context under its name and added
 * to the location. A bad entry stops the build with a ContentError that names it.
 */
#include "characters/ImpulseCollider.h"
#include "content/ContentError.h"
#include "content/CourseBuildContext.h"
#include "content/JsonFile.h"
#include "courses/Location.h"
#include "courses/RigidbodysVolley.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

// Balls launched across the course one at a time once an interaction volume starts them.
void BuildVolleys(CourseBuildContext& c) {
  const auto& volleys = c.List("volleys");
  for (size_t i = 0; i < volleys.size(); ++i) {
    const auto& v = volleys[i];
    const std::string name = JsonFile::String(c.file, v, "name", "volley " + std::to_string(i));
    const std::string entry = "volley '" + name + "'";
    // Checked before the group object is made, because c.volleys is keyed by name and a second
    // entry would replace the first.
    if (c.volleys.count(name)) throw ContentError(c.file, entry, "the name is used twice");
    GameObject* go = c.Group(name);
    go->transform().SetPositionAndRotation(c.Position(v, "aim", entry),
                                           platform::Euler(0.0f, c.Angle(v, "aimYaw", entry, 0.0f), 0.0f));
    auto* volley = go->AddComponent<RigidbodysVolley>();
    volley->pushDirection = &c.scene.CreateObject("PushDirection", &go->transform())->transform();
    volley->intervalMin = JsonFile::FloatOr(c.file, v, "intervalMin", entry, 0.2f, 0.0f, 60.0f);
    // intervalMin has to be read first, as its value is the lower bound here: with intervalMin 2,
    // the range for intervalMax is 2 to 60.
    volley->intervalMax = JsonFile::FloatOr(c.file, v, "intervalMax", entry, 1.0f, volley->intervalMin, 60.0f);
    volley->pushAngleMin = c.Angle(v, "angleMin", entry, 160.0f);
    volley->pushAngleMax = c.Angle(v, "angleMax", entry, 200.0f);
    volley->pushStrenghtMultiplier = JsonFile::Float(c.file, v, "speed", entry, 0.0f, CourseLimits::kSpeed);
    const float radius = c.Length(v, "radius", entry);
    const float mass = JsonFile::FloatOr(c.file, v, "mass", entry, 3.0f, 0.1f, 10000.0f);
    // The presence of "force" decides whether the balls get an ImpulseCollider. Without it,
    // "unpin" is not read either.
    const bool hits = JsonFile::Has(v, "force");
    const std::string colour = JsonFile::StringOr(c.file, v, "color", entry, "coral");
    const auto& balls = JsonFile::Array(c.file, v, "balls", entry);
    if (balls.empty()) throw ContentError(c.file, entry, "a volley needs at least one ball in 'balls'");
    for (size_t b = 0; b < balls.size(); ++b) {
      const auto p = JsonFile::Numbers(c.file, balls[b], "a ball [x, y, z]", entry, 3, -CourseLimits::kCoordinate,
                                       CourseLimits::kCoordinate);
      GameObject* ball = c.scene.CreateObject("Ball", &go->transform());
      // A world position, set after parenting: ball coordinates are course coordinates and do not
      // shift or turn with "aim" and "aimYaw".
      ball->transform().SetPosition(Vec3(p[0], p[1], p[2]));
      ball->AddComponent<platform::SphereCollider>(Vec3(0.0f), radius);
      auto* body = ball->AddComponent<platform::Rigidbody>();
      body->SetMass(mass);
      if (hits) {
        auto* impact = ball->AddComponent<ImpulseCollider>();
        impact->m_Force = JsonFile::Float(c.file, v, "force", entry, 0.0f, CourseLimits::kForce);
        impact->m_UnPin = JsonFile::FloatOr(c.file, v, "unpin", entry, 10.0f, 0.0f, 1000.0f);
      }
      // The look takes a diameter where the collider takes a radius: radius 0.5 gives a size of 1.
      c.Look(*ball, "sphere", Vec3(radius * 2.0f), colour);
      c.ImpactSound(*ball, "ball_hit", false);
      volley->rigidbodies.emplace_back(body);
    }
    c.volleys[name] = volley;
    c.location->m_RigidbodysVolleys.emplace_back(volley);
  }
}

}  // namespace game
