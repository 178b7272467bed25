/*
 * Creates the course's trigger volumes from a list in which 'kind' decides what each one does.
 * Every entry gets a box of the given size and centre, then the branch for its kind adds the
 * component and reads the settings that kind needs. Two kinds rely on earlier steps: fellToLower
 * looks up control points and interaction looks up volleys, so both must already be in the
 * context.
 */
#include "characters/ChangePuppetBehaviorModeTrigger.h"
#include "characters/FellToTheLowerLevelTrigger.h"
#include "characters/ForceChangeBotMovementDirectionTrigger.h"
#include "characters/JumpTrigger.h"
#include "characters/SpeedTrigger.h"
#include "content/ContentError.h"
#include "content/CourseBuildContext.h"
#include "content/JsonFile.h"
#include "courses/InteractionTrigger.h"
#include "courses/RigidbodysVolley.h"
#include "match/FinishTrigger.h"
#include "match/KnockoutTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace game {

using platform::GameObject;

namespace {

// Reads an optional mode name. A missing key gives the fallback, but a key with an unknown name
// throws, so a misspelt mode cannot pass as the default. The match is exact, including case.
platform::NormalMode Mode(const CourseBuildContext& c, const nlohmann::json& t, const std::string& key,
                          const std::string& entry, platform::NormalMode fallback) {
  if (!JsonFile::Has(t, key)) return fallback;
  const std::string name = JsonFile::String(c.file, t, key, entry);
  if (name == "active") return platform::NormalMode::Active;
  if (name == "unmapped") return platform::NormalMode::Unmapped;
  if (name == "kinematic") return platform::NormalMode::Kinematic;
  throw ContentError(c.file, entry, "'" + key + "' must be active, unmapped or kinematic");
}

}  // namespace

// Marker volumes; the characters' receivers act on them.
void BuildTriggers(CourseBuildContext& c) {
  GameObject* triggerRoot = c.Group("Triggers");
  const auto& triggers = JsonFile::Array(c.file, c.j, "triggers", "course");
  for (size_t i = 0; i < triggers.size(); ++i) {
    const auto& t = triggers[i];
    const std::string kind = JsonFile::String(c.file, t, "kind", "trigger " + std::to_string(i));
    // The kind is part of the label, so later errors show both the position in the list and the
    // type of trigger.
    const std::string entry = "trigger " + std::to_string(i) + " '" + kind + "'";
    const platform::Vec3 size = c.Size(t, "size", entry);
    GameObject* go = c.TriggerBox(*triggerRoot, kind, c.Position(t, "center", entry), size);
    if (kind == "jump") {
      go->AddComponent<JumpTrigger>();
    } else if (kind == "forceChange") {
      go->AddComponent<ForceChangeBotMovementDirectionTrigger>()->m_Chance =
          JsonFile::Float(c.file, t, "chance", entry, 0.0f, 1.0f);
    } else if (kind == "fellToLower") {
      go->AddComponent<FellToTheLowerLevelTrigger>()->m_BotControlPoints = c.Points(t, "controlPoints", entry);
    } else if (kind == "knockout") {
      go->AddComponent<KnockoutTrigger>();
    } else if (kind == "finish") {
      go->AddComponent<FinishTrigger>();
    } else if (kind == "speed") {
      go->AddComponent<SpeedTrigger>()->m_SpeedMultiplier =
          JsonFile::FloatOr(c.file, t, "multiplier", entry, 2.0f, 0.1f, 5.0f);
      // Of all the kinds, only this one is given a look here; the others are bare volumes.
      c.Look(*go, "pad", size, "orange");
    } else if (kind == "mode") {
      auto* zone = go->AddComponent<ChangePuppetBehaviorModeTrigger>();
      // By default a character becomes active on entering and kinematic on leaving, so the
      // costlier simulation runs only inside the zone.
      zone->m_EnterMode = Mode(c, t, "enter", entry, platform::NormalMode::Active);
      zone->m_ExitMode = Mode(c, t, "exit", entry, platform::NormalMode::Kinematic);
    } else if (kind == "interaction") {
      auto* trigger = go->AddComponent<InteractionTrigger>();
      // Scene wiring: the volleys this volume starts.
      for (const std::string& name : JsonFile::Strings(c.file, t, "starts", entry)) {
        // A name that matches no volley stops the build, since otherwise the trigger would do
        // nothing when entered.
        auto it = c.volleys.find(name);
        if (it == c.volleys.end()) throw ContentError(c.file, entry, "no volley '" + name + "'");
        platform::Ref<RigidbodysVolley> volley(it->second);
        // The listener keeps its own copy of the reference, because it runs long after this loop's
        // variables are gone. Each name adds one listener, so one volume can start several
        // volleys.
        trigger->onTriggerEnter.AddPersistentListener([volley] {
          // The reference is resolved on every entry and skipped if the volley no longer exists. A
          // second character entering while it plays does not restart it, but an entry after it
          // has stopped starts it again.
          if (RigidbodysVolley* v = volley.Get(); v && !v->isPlaying) v->StartVolley();
        });
      }
    } else {
      throw ContentError(c.file, entry,
                         "unknown kind (jump, forceChange, fellToLower, knockout, finish, speed, mode or interaction)");
    }
  }
}

}  // namespace game
