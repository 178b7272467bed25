/*
 * Builds each sweeper from three parts side by side under one group: a fixed post, a bar that
 * spins and strikes, and a trigger zone around them. The bar carries the motion and the impact
 * settings, while the zone changes how characters' ragdolls behave near it. The zone is not a
 * child of the bar, so it does not turn with it.
 */
#include "characters/ChangePuppetBehaviorModeTrigger.h"
#include "characters/ImpulseCollider.h"
#include "content/CourseBuildContext.h"
#include "content/JsonFile.h"
#include "courses/Spinner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

using platform::GameObject;
using platform::Vec3;

// Spinning bars on a post that knock bodies over, inside a zone where ragdolls simulate.
void BuildSweepers(CourseBuildContext& c) {
  const auto& sweepers = c.List("sweepers");
  // Without sweepers no empty group is left in the scene; the pointer is then null, but the loop
  // that uses it does not run.
  GameObject* group = sweepers.empty() ? nullptr : c.Group("Sweepers");
  for (size_t i = 0; i < sweepers.size(); ++i) {
    const auto& s = sweepers[i];
    const std::string entry = "sweeper " + std::to_string(i);
    const Vec3 base = c.Position(s, "center", entry);
    const float length = c.Length(s, "length", entry);
    const float height = c.LengthOr(s, "height", entry, 0.7f);
    GameObject* post = c.scene.CreateObject("Post", &group->transform());
    // The post stands on the base and rises 0.2 above the bar's centre line. At the default height
    // of 0.7 it is 0.9 tall and centred at 0.45, while the bar's top is at 0.875, just below the
    // post's.
    post->transform().SetPosition(base + Vec3(0.0f, height * 0.5f + 0.1f, 0.0f));
    const Vec3 postSize(0.6f, height + 0.2f, 0.6f);
    post->AddComponent<platform::BoxCollider>(Vec3(0.0f), postSize);
    c.Look(*post, "box", postSize, "ink");

    GameObject* bar = c.scene.CreateObject("Bar", &group->transform());
    bar->transform().SetPositionAndRotation(base + Vec3(0.0f, height, 0.0f),
                                            platform::Euler(0.0f, c.Angle(s, "yaw", entry, 0.0f), 0.0f));
    const Vec3 barSize(length, 0.35f, 0.35f);
    bar->AddComponent<platform::BoxCollider>(Vec3(0.0f), barSize);
    auto* body = bar->AddComponent<platform::Rigidbody>();
    // Kinematic, so hits from bodies cannot push the bar off its post or slow it down.
    body->SetIsKinematic(true);
    // The bar moves, so baking it would leave a lasting obstacle at its starting angle. The post
    // does not move and is left in the build.
    bar->AddComponent<platform::NavMeshModifier>()->ignoreFromBuild = true;
    auto* spinner = bar->AddComponent<Spinner>();
    spinner->m_Rigidbody = body;
    // The sign sets the direction of the spin, and 0 leaves the bar still.
    spinner->m_DegreesPerSecond = JsonFile::Float(c.file, s, "speed", entry, -720.0f, 720.0f);
    auto* impact = bar->AddComponent<ImpulseCollider>();
    impact->m_Force = JsonFile::Float(c.file, s, "force", entry, 0.0f, CourseLimits::kForce);
    impact->m_UnPin = JsonFile::FloatOr(c.file, s, "unpin", entry, 10.0f, 0.0f, 1000.0f);
    c.Look(*bar, "box", barSize, "coral");

    // The bar turns about its middle, so its tips trace a circle as wide as its length. The extra
    // 3 leaves 1.5 beyond the tips: a bar of 6 gets a zone of 9, reaching 4.5 from the centre
    // against the bar's 3.
    const float reach = length + 3.0f;
    GameObject* zone = c.TriggerBox(*group, "ModeZone", base + Vec3(0.0f, 1.5f, 0.0f), Vec3(reach, 3.0f, reach));
    zone->AddComponent<ChangePuppetBehaviorModeTrigger>();
  }
}

}  // namespace game
