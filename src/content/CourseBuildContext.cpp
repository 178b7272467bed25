/*
 * Turns the raw numbers, ids and colours of a course layout into checked values and scene objects
 * for the entry builders. The readers hand the file and entry names down with fixed bounds, so
 * every builder shares the same limits and its errors can name their place. Id lookups depend on
 * `points` being filled first, and groups hang under `root`, which must be set before they are
 * made. Nothing here undoes partial work: an exception passes up to the course builder, which
 * destroys the root.
 */
#include "content/CourseBuildContext.h"

#include "characters/BotControlPoint.h"
#include "content/ContentError.h"
#include "content/JsonFile.h"
#include "content/Palette.h"
#include "courses/ImpactReporter.h"
#include "feedback/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"

namespace game {

using platform::Vec3;

// Coordinates lie on either side of the origin, so the bounds mirror each other: -5000 to 5000.
Vec3 CourseBuildContext::Position(const nlohmann::json& o, const std::string& key, const std::string& entry) const {
  return JsonFile::Vector(file, o, key, entry, -CourseLimits::kCoordinate, CourseLimits::kCoordinate);
}

// The lower bound is 0.01 rather than zero, which keeps flat or negative boxes away from the
// colliders built from these sizes.
Vec3 CourseBuildContext::Size(const nlohmann::json& o, const std::string& key, const std::string& entry) const {
  return JsonFile::Vector(file, o, key, entry, CourseLimits::kMinSize, CourseLimits::kSize);
}

float CourseBuildContext::Length(const nlohmann::json& o, const std::string& key, const std::string& entry) const {
  return JsonFile::Float(file, o, key, entry, CourseLimits::kMinSize, CourseLimits::kSize);
}

float CourseBuildContext::LengthOr(const nlohmann::json& o, const std::string& key, const std::string& entry,
                                   float fallback) const {
  return JsonFile::FloatOr(file, o, key, entry, fallback, CourseLimits::kMinSize, CourseLimits::kSize);
}

// The bounds reach past a single turn, so a value such as 450 is within range and is not wrapped
// here.
float CourseBuildContext::Angle(const nlohmann::json& o, const std::string& key, const std::string& entry,
                                float fallback) const {
  return JsonFile::FloatOr(file, o, key, entry, fallback, -3600.0f, 3600.0f);
}

// Builders loop over the result directly, so a course without this list simply gives them no
// passes. It is a reference and must not outlive the parsed document.
const nlohmann::json& CourseBuildContext::List(const std::string& key) const {
  return JsonFile::ArrayOr(file, j, key, "course");
}

// The type is tested first because get<std::string>() on another type would throw the JSON
// library's own error, without the file or entry. An entry that names a point must be built after
// the control points.
BotControlPoint* CourseBuildContext::Point(const nlohmann::json& idValue, const std::string& entry) const {
  if (!idValue.is_string()) throw ContentError(file, entry, "control points are named by their id text");
  auto it = points.find(idValue.get<std::string>());
  if (it == points.end()) throw ContentError(file, entry, "no control point '" + idValue.get<std::string>() + "'");
  return it->second;
}

std::vector<platform::Ref<BotControlPoint>> CourseBuildContext::Points(const nlohmann::json& owner,
                                                                       const std::string& key,
                                                                       const std::string& entry) const {
  std::vector<platform::Ref<BotControlPoint>> out;
  // Order and repeats are kept: ["a", "b", "a"] gives three references, and callers that compare
  // counts see 3.
  for (const auto& v : JsonFile::Array(file, owner, key, entry)) out.emplace_back(Point(v, entry));
  if (out.empty()) throw ContentError(file, entry, "'" + key + "' must name at least one control point");
  return out;
}

platform::GameObject* CourseBuildContext::Group(const std::string& name) const {
  return scene.CreateObject(name, &root->transform());
}

platform::GameObject* CourseBuildContext::TriggerBox(platform::GameObject& parent, const std::string& name,
                                                     const Vec3& center, const Vec3& size) const {
  platform::GameObject* go = scene.CreateObject(name, &parent.transform());
  // `center` is a world position even though the object has a parent; the collider is then centred
  // on the object's own origin.
  go->transform().SetPosition(center);
  go->AddComponent<platform::BoxCollider>(Vec3(0.0f), size)->SetIsTrigger(true);
  return go;
}

std::shared_ptr<platform::Material> CourseBuildContext::Material(const std::string& colour) const {
  // An unset callback must be tested for, since calling an empty std::function throws. Without one
  // the palette colour itself becomes the material.
  if (visuals.material) return visuals.material(colour);
  return platform::Material::Create(Palette::Get(colour), "course/" + colour);
}

void CourseBuildContext::Look(platform::GameObject& object, const std::string& shape, const Vec3& size,
                              const std::string& colour) const {
  // Without the callback the object keeps its colliders but gets no mesh renderer here, so callers
  // must not count on finding one afterwards.
  if (visuals.block) visuals.block(object, shape, size, colour);
}

void CourseBuildContext::ImpactSound(platform::GameObject& body, const std::string& kind,
                                     bool onlyWhileKinematic) const {
  auto* reporter = body.AddComponent<ImpactReporter>();
  reporter->m_OnlyWhileKinematic = onlyWhileKinematic;
  // `kind` is captured by value because the listener outlives this call. The sound manager is
  // looked up at each impact, so it may be created later or be absent, in which case the hit is
  // silent.
  reporter->onImpact.AddPersistentListener([kind](const platform::Vec3& where) {
    if (SoundManager* s = SoundManager::s_Instance) s->PlayEffectAt(kind, where);
  });
}

}  // namespace game
