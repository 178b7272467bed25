/*
 * Sets up the optional platforms whose size and colour vary: the variants to draw from, a recipe
 * for building a speed pad, and the platform objects themselves. Nothing is drawn at random here;
 * one Location003 component receives all of it, along with the pad chance and the navigation
 * surface. The platforms start with the scale and colour listed for them in the course data.
 */
#include "characters/SpeedTrigger.h"
#include "content/ContentError.h"
#include "content/CourseBuildContext.h"
#include "content/JsonFile.h"
#include "courses/Location.h"
#include "courses/Location003.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

// Platforms whose size and colour are drawn at every reset, with speed-up pads by chance.
void BuildPlatforms(CourseBuildContext& c) {
  if (!JsonFile::Has(c.j, "randomPlatforms")) return;
  const auto& p = JsonFile::Field(c.file, c.j, "randomPlatforms", "course");
  const std::string entry = "randomPlatforms";
  GameObject* go = c.Group("RandomPlatforms");
  auto* platforms = go->AddComponent<Location003>();
  platforms->m_NavmeshSurface = c.surface;
  platforms->m_SpeedUpTriggerSpawnChance = JsonFile::Float(c.file, p, "chance", entry, 0.0f, 1.0f);
  const auto& variants = JsonFile::Array(c.file, p, "variants", entry);
  if (variants.empty()) throw ContentError(c.file, entry, "'variants' must hold at least one variant");
  for (size_t i = 0; i < variants.size(); ++i) {
    const std::string e = entry + " variant " + std::to_string(i);
    // Scale and material are stored as a pair, so a size always comes with its own colour.
    platforms->m_RandomScales.push_back(
        {c.Size(variants[i], "scale", e), c.Material(JsonFile::String(c.file, variants[i], "color", e))});
  }
  const auto& pad = JsonFile::Field(c.file, p, "pad", entry);
  const Vec3 padSize = c.Size(pad, "size", entry + " pad");
  const float multiplier = JsonFile::FloatOr(c.file, pad, "multiplier", entry + " pad", 2.0f, 0.1f, 5.0f);
  const auto visuals = c.visuals;
  // The recipe is a name and a function that fills in an empty root object. Its captures are
  // copies because it can be called after this function has returned, when references to these
  // locals would be dead.
  platforms->m_SpeedUpTriggerPrefab = {
      "SpeedUpPad", [padSize, multiplier, visuals](GameObject& root) {
        // The pad's origin is the platform's top: the volume sits on it.
        GameObject* zone = root.scene().CreateObject("Zone", &root.transform());
        // Raised by half its height so that its underside rests on the root's origin: a pad 0.4
        // high is centred at 0.2.
        zone->transform().SetLocalPosition(Vec3(0.0f, padSize.y * 0.5f, 0.0f));
        zone->AddComponent<platform::BoxCollider>(Vec3(0.0f), padSize)->SetIsTrigger(true);
        zone->AddComponent<SpeedTrigger>()->m_SpeedMultiplier = multiplier;
        // The look is optional; without it the pad is invisible but still changes speed.
        if (visuals.block) visuals.block(*zone, "pad", padSize, "orange");
      }};
  const auto& list = JsonFile::Array(c.file, p, "platforms", entry);
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string e = entry + " platform " + std::to_string(i);
    GameObject* plat = c.scene.CreateObject("Platform", &go->transform());
    plat->transform().SetPosition(c.Position(list[i], "center", e));
    // A unit block: the variant's scale is its size.
    plat->transform().SetLocalScale(c.Size(list[i], "scale", e));
    // The collider stays one unit in size and follows the transform, so changing the scale alone
    // resizes it and the visible box together.
    plat->AddComponent<platform::BoxCollider>(Vec3(0.0f), Vec3(1.0f));
    c.Look(*plat, "box", Vec3(1.0f), JsonFile::String(c.file, list[i], "color", e));
    // A local y of 0.5 is the top face of a unit block at any scale. On a platform scaled to 2
    // high the spot is 1 above the centre, and it moves with the top when the scale changes.
    c.scene.CreateObject("PadSpot", &plat->transform())->transform().SetLocalPosition(Vec3(0.0f, 0.5f, 0.0f));
    platforms->m_Platforms.emplace_back(&plat->transform());
  }
  c.location->m_Location003 = platforms;
}

}  // namespace game
