/*
 * Converts skin records to JSON and back and stores them on disk. Writing goes through ToJson,
 * Text and Save; reading goes through Load and FromJson, which checks the fields while it builds
 * the records. Meshes and materials are stored as names only, so the AssetLibrary used for reading
 * must know the names that were written. Content that does not fit throws a ContentError saying
 * where it is, while a failed write makes Save return false.
 */
#include "content/SkinRecordsFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <system_error>

#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/JsonFile.h"
#include "platform/core/Humanoid.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace game {

namespace {

using nlohmann::json;

// The position in each table is the enum's numeric value, so both must follow the order of
// platform::SkinQuality and platform::ShadowCastingMode. "Bone4" stands for 3, for example.
// Reordering a table would change the meaning of existing files without any error.
constexpr std::array<const char*, 4> kQualities{"Auto", "Bone1", "Bone2", "Bone4"};
constexpr std::array<const char*, 4> kShadowModes{"Off", "On", "TwoSided", "ShadowsOnly"};

// Rounded so the file reads well and does not change with the last bits of a sum.
double Rounded(float v) {
  // Widening to double before rounding gives a short decimal: 0.1f is about 0.1000000015, which
  // becomes 10000 and then 0.1. A tiny negative such as -0.000001 rounds to -0.0, which equals 0.0
  // and is replaced by it below.
  const double r = std::round(static_cast<double>(v) * 1e5) / 1e5;
  return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

json Vec(const platform::Vec3& v) { return json::array({Rounded(v.x), Rounded(v.y), Rounded(v.z)}); }

// A renderer without a mesh is written as null, which ReadMesh turns back into an empty pointer.
json MeshName(const std::shared_ptr<platform::Mesh>& mesh, const AssetLibrary& library, const std::string& entry) {
  if (!mesh) return nullptr;
  // Only the name reaches the file, so a mesh from outside the library could not be found again on
  // loading. Refusing it here reports the problem while the record is still at hand.
  if (!library.Holds(*mesh))
    throw ContentError("skin records", entry, "mesh '" + mesh->name + "' is not a shared asset of the library");
  return mesh->name;
}

json MaterialNames(const std::vector<std::shared_ptr<platform::Material>>& materials, const AssetLibrary& library,
                   const std::string& entry) {
  json out = json::array();
  for (const auto& m : materials) {
    if (!m) {
      // An empty slot is written as null instead of being skipped, so the materials after it keep
      // their positions in the list.
      out.push_back(nullptr);
      continue;
    }
    if (!library.Holds(*m))
      throw ContentError("skin records", entry, "material '" + m->name + "' is not a shared asset of the library");
    out.push_back(m->name);
  }
  return out;
}

// A value outside the table becomes "?", which is in neither table, so EnumValue rejects it when
// the file is read.
template <size_t N>
std::string EnumName(const std::array<const char*, N>& names, int value) {
  return value >= 0 && value < static_cast<int>(N) ? names[static_cast<size_t>(value)] : "?";
}

// The inverse of EnumName: returns the position of the text in the table. The match is exact, so
// "On" gives 1 for a shadow mode while "on" throws, with the accepted names listed in the message.
template <size_t N>
int EnumValue(const std::string& file, const std::string& entry, const std::string& key,
              const std::array<const char*, N>& names, const std::string& text) {
  for (size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<int>(i);
  std::string expected;
  for (size_t i = 0; i < N; ++i) expected += (i ? ", " : "") + std::string(names[i]);
  throw ContentError(file, entry, "'" + key + "' is '" + text + "'; expected one of " + expected);
}

platform::Vec3 ReadVec(const std::string& file, const json& object, const std::string& key, const std::string& entry) {
  const json& v = JsonFile::Field(file, object, key, entry);
  // The tests run from left to right. The size has to be known before the elements are looked at,
  // since indexing past the end of a const JSON array is undefined.
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    throw ContentError(file, entry, "'" + key + "' must be [x, y, z]");
  const platform::Vec3 out(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  // A number beyond a float becomes infinite: it could neither be drawn nor written back.
  if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z))
    throw ContentError(file, entry, "'" + key + "' must be [x, y, z] of finite floats");
  return out;
}

// Skinned meshes follow the character's one skeleton; another name would leave them unmoved.
void CheckBone(const std::string& file, const std::string& entry, const std::string& key, const std::string& name) {
  for (int b = 0; b < platform::kHumanoidBoneCount; ++b)
    if (name == platform::HumanoidBoneName(static_cast<platform::HumanoidBone>(b))) return;
  // The full list of bones is put together only when no name matched, to show in the message what
  // can be used.
  std::string known;
  for (int b = 0; b < platform::kHumanoidBoneCount; ++b)
    known += (b ? ", " : "") + std::string(platform::HumanoidBoneName(static_cast<platform::HumanoidBone>(b)));
  throw ContentError(file, entry, "'" + key + "' names '" + name + "', not a bone of the character (" + known + ")");
}

// A null mesh is accepted for a single renderer. FromJson checks afterwards that the skin as a
// whole has at least one.
std::shared_ptr<platform::Mesh> ReadMesh(const std::string& file, const json& object, const std::string& entry,
                                         const AssetLibrary& library) {
  const json& v = JsonFile::Field(file, object, "mesh", entry);
  if (v.is_null()) return nullptr;
  if (!v.is_string()) throw ContentError(file, entry, "'mesh' must be a mesh name or null");
  auto mesh = library.FindMesh(v.get<std::string>());
  if (!mesh) throw ContentError(file, entry, "unknown mesh '" + v.get<std::string>() + "'");
  return mesh;
}

std::vector<std::shared_ptr<platform::Material>> ReadMaterials(const std::string& file, const json& object,
                                                               const std::string& entry, const AssetLibrary& library) {
  std::vector<std::shared_ptr<platform::Material>> out;
  for (const json& v : JsonFile::Array(file, object, "materials", entry)) {
    if (v.is_null()) {
      // Keeps the empty slot, so that the list has the same length and order as the one
      // MaterialNames wrote.
      out.push_back(nullptr);
      continue;
    }
    if (!v.is_string()) throw ContentError(file, entry, "'materials' must hold material names or null");
    auto material = library.FindMaterial(v.get<std::string>());
    if (!material) throw ContentError(file, entry, "unknown material '" + v.get<std::string>() + "'");
    out.push_back(std::move(material));
  }
  return out;
}

json SkinnedToJson(const SkinnedMeshRendererParameters& p, const AssetLibrary& library, const std::string& entry) {
  json bones = json::array();
  for (const auto& b : p.m_BonesNames) bones.push_back(b);
  // The keys must match those SkinnedFromJson reads, so change both together. Their order here
  // does not matter, as the library keeps object keys sorted. The nested braces of localBounds
  // become an object because each inner list is a string followed by a value.
  return json{{"name", p.m_Name},
              {"layer", p.m_GameObjectLayer},
              {"localPosition", Vec(p.m_TransformLocalPosition)},
              {"localBounds", {{"center", Vec(p.m_LocalBounds.center)}, {"extents", Vec(p.m_LocalBounds.extents)}}},
              {"skinQuality", EnumName(kQualities, static_cast<int>(p.m_SkinQuality))},
              {"updateWhenOffscreen", p.m_UpdateWhenOffscreen},
              {"mesh", MeshName(p.m_Mesh, library, entry)},
              {"rootBone", p.m_RootBoneName},
              {"materials", MaterialNames(p.m_Materials, library, entry)},
              {"shadowCastingMode", EnumName(kShadowModes, static_cast<int>(p.m_ShadowCastingMode))},
              {"receiveShadows", p.m_ReceiveShadows},
              {"bones", bones}};
}

// The counterpart of PlainFromJson. A plain renderer names one parent and carries its own rotation
// and scale, where a skinned one lists the bones it follows.
json PlainToJson(const MeshRendererParameters& p, const AssetLibrary& library, const std::string& entry) {
  return json{{"name", p.m_Name},
              {"parent", p.m_ParentName},
              {"layer", p.m_GameObjectLayer},
              {"localPosition", Vec(p.m_TransformLocalPosition)},
              {"localEulerAngles", Vec(p.m_TransformLocalEulerAngles)},
              {"localScale", Vec(p.m_LocalScale)},
              {"mesh", MeshName(p.m_Mesh, library, entry)},
              {"materials", MaterialNames(p.m_Materials, library, entry)}};
}

// Checks fields one after another and throws at the first bad one, so a caller never receives a
// half-filled record.
SkinnedMeshRendererParameters SkinnedFromJson(const std::string& file, const json& j, const std::string& entry,
                                              const AssetLibrary& library) {
  SkinnedMeshRendererParameters p;
  p.m_Name = JsonFile::String(file, j, "name", entry);
  p.m_GameObjectLayer = JsonFile::Int(file, j, "layer", entry);
  if (p.m_GameObjectLayer < 0 || p.m_GameObjectLayer > 31) throw ContentError(file, entry, "'layer' must be 0 to 31");
  p.m_TransformLocalPosition = ReadVec(file, j, "localPosition", entry);
  const json& bounds = JsonFile::Field(file, j, "localBounds", entry);
  // The longer entry text makes a message point at the box inside the renderer, because "center"
  // alone would not say where to look.
  p.m_LocalBounds.center = ReadVec(file, bounds, "center", entry + " localBounds");
  p.m_LocalBounds.extents = ReadVec(file, bounds, "extents", entry + " localBounds");
  // The cast yields a listed enum value, since EnumValue either returns a position in the table or
  // throws.
  p.m_SkinQuality = static_cast<platform::SkinQuality>(
      EnumValue(file, entry, "skinQuality", kQualities, JsonFile::String(file, j, "skinQuality", entry)));
  p.m_UpdateWhenOffscreen = JsonFile::Bool(file, j, "updateWhenOffscreen", entry);
  p.m_Mesh = ReadMesh(file, j, entry, library);
  p.m_RootBoneName = JsonFile::String(file, j, "rootBone", entry);
  p.m_Materials = ReadMaterials(file, j, entry, library);
  p.m_ShadowCastingMode = static_cast<platform::ShadowCastingMode>(
      EnumValue(file, entry, "shadowCastingMode", kShadowModes, JsonFile::String(file, j, "shadowCastingMode", entry)));
  p.m_ReceiveShadows = JsonFile::Bool(file, j, "receiveShadows", entry);
  CheckBone(file, entry, "rootBone", p.m_RootBoneName);
  for (const json& b : JsonFile::Array(file, j, "bones", entry)) {
    if (!b.is_string()) throw ContentError(file, entry, "'bones' must hold bone names");
    p.m_BonesNames.push_back(b.get<std::string>());
    CheckBone(file, entry, "bones", p.m_BonesNames.back());
  }
  if (p.m_BonesNames.empty()) throw ContentError(file, entry, "'bones' must name the bones the mesh follows");
  return p;
}

MeshRendererParameters PlainFromJson(const std::string& file, const json& j, const std::string& entry,
                                     const AssetLibrary& library) {
  MeshRendererParameters p;
  p.m_Name = JsonFile::String(file, j, "name", entry);
  p.m_ParentName = JsonFile::String(file, j, "parent", entry);
  p.m_GameObjectLayer = JsonFile::Int(file, j, "layer", entry);
  if (p.m_GameObjectLayer < 0 || p.m_GameObjectLayer > 31) throw ContentError(file, entry, "'layer' must be 0 to 31");
  p.m_TransformLocalPosition = ReadVec(file, j, "localPosition", entry);
  p.m_TransformLocalEulerAngles = ReadVec(file, j, "localEulerAngles", entry);
  p.m_LocalScale = ReadVec(file, j, "localScale", entry);
  p.m_Mesh = ReadMesh(file, j, entry, library);
  p.m_Materials = ReadMaterials(file, j, entry, library);
  return p;
}

// Gives messages one form for a skin: index 2 with the name Red becomes skin 2 'Red'.
std::string SkinEntry(size_t i, const std::string& name) { return "skin " + std::to_string(i) + " '" + name + "'"; }

}  // namespace

nlohmann::json SkinRecordsFile::ToJson(const std::vector<SkinParameters>& records, const AssetLibrary& library) {
  json skins = json::array();
  for (size_t i = 0; i < records.size(); ++i) {
    const SkinParameters& r = records[i];
    const std::string entry = SkinEntry(i, r.m_SkinName);
    // Explicit arrays make a skin without renderers of one kind show up as []. A default JSON
    // value would be written as null.
    json skinned = json::array(), plain = json::array();
    // Messages name the renderer here because the record is complete. FromJson uses its number
    // instead, as the name may be the very field that fails.
    for (size_t k = 0; k < r.m_SkinnedMeshRenderers.size(); ++k)
      skinned.push_back(SkinnedToJson(r.m_SkinnedMeshRenderers[k], library,
                                      entry + " skinned renderer '" + r.m_SkinnedMeshRenderers[k].m_Name + "'"));
    for (size_t k = 0; k < r.m_MeshRenderers.size(); ++k)
      plain.push_back(
          PlainToJson(r.m_MeshRenderers[k], library, entry + " mesh renderer '" + r.m_MeshRenderers[k].m_Name + "'"));
    skins.push_back(json{{"name", r.m_SkinName}, {"skinnedMeshRenderers", skinned}, {"meshRenderers", plain}});
  }
  return json{{"skins", skins}};
}

std::vector<SkinParameters> SkinRecordsFile::FromJson(const nlohmann::json& j, const std::string& file,
                                                      const AssetLibrary& library) {
  std::vector<SkinParameters> out;
  const json& skins = JsonFile::Array(file, j, "skins", "file");
  for (size_t i = 0; i < skins.size(); ++i) {
    SkinParameters r;
    // Until the name has been read only the index can identify the skin; later messages use both.
    r.m_SkinName = JsonFile::String(file, skins[i], "name", "skin " + std::to_string(i));
    const std::string entry = SkinEntry(i, r.m_SkinName);
    const json& skinned = JsonFile::Array(file, skins[i], "skinnedMeshRenderers", entry);
    for (size_t k = 0; k < skinned.size(); ++k)
      r.m_SkinnedMeshRenderers.push_back(
          SkinnedFromJson(file, skinned[k], entry + " skinned renderer " + std::to_string(k), library));
    const json& plain = JsonFile::Array(file, skins[i], "meshRenderers", entry);
    for (size_t k = 0; k < plain.size(); ++k)
      r.m_MeshRenderers.push_back(
          PlainFromJson(file, plain[k], entry + " mesh renderer " + std::to_string(k), library));
    // Generic because the two lists hold different types. none_of is true for an empty list, so a
    // skin passes with one mesh in either list, and one with no renderers at all is refused.
    const auto drawn = [](const auto& renderer) { return renderer.m_Mesh != nullptr; };
    if (std::none_of(r.m_SkinnedMeshRenderers.begin(), r.m_SkinnedMeshRenderers.end(), drawn) &&
        std::none_of(r.m_MeshRenderers.begin(), r.m_MeshRenderers.end(), drawn))
      throw ContentError(file, entry, "has no renderer with a mesh: a racer wearing it would be invisible");
    out.push_back(std::move(r));
  }
  return out;
}

// The same records give the same text every time, thanks to sorted keys and rounded numbers, so
// files can be compared as text. The dump throws if a name is not valid UTF-8.
std::string SkinRecordsFile::Text(const std::vector<SkinParameters>& records, const AssetLibrary& library) {
  return ToJson(records, library).dump(2) + "\n";
}

bool SkinRecordsFile::Save(const std::filesystem::path& file, const std::vector<SkinParameters>& records,
                           const AssetLibrary& library) {
  // Built before any file is opened, so a ContentError from a foreign mesh or material leaves the
  // disk untouched.
  const std::string text = Text(records, library);
  std::filesystem::path temp = file;
  // Appends to the whole name, so skin_records.json becomes skin_records.json.tmp in the same
  // folder. That keeps the rename below within one file system.
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    // Output is buffered, so an error such as a full disk may show only once it is flushed.
    // Testing the stream without this could miss it.
    out.flush();
    if (!out) {
      // Closed before the removal because some systems refuse to delete an open file.
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  // The block above has ended, so the stream is closed by now. The rename replaces an existing
  // file in one step, and until then the old content stays in place. This overload reports failure
  // through ec instead of throwing.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // A leftover temporary file does no harm to the records, so a failed removal is not reported
    // separately.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  return true;
}

// Only the file name without its folder is passed on, so that is what FromJson shows in its
// messages.
std::vector<SkinParameters> SkinRecordsFile::Load(const std::filesystem::path& file, const AssetLibrary& library) {
  return FromJson(JsonFile::Load(file), file.filename().string(), library);
}

}  // namespace game
