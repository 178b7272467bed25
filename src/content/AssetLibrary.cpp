/*
 * Files meshes and materials in two maps under their own names, with one pair of templates giving
 * both kinds the same rules. The key is copied when an asset is added, so renaming it later leaves
 * it under the old name and Holds no longer finds it.
 */
#include "content/AssetLibrary.h"

#include "content/ContentError.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace game {

namespace {

template <class T>
std::shared_ptr<T> Add(std::map<std::string, std::shared_ptr<T>>& table, std::shared_ptr<T> asset, const char* kind) {
  // Must come first, since the next check reads through the pointer.
  if (!asset) throw ContentError("asset library", kind, "an empty asset cannot be added");
  if (asset->name.empty()) throw ContentError("asset library", kind, "a shared asset needs a name");
  auto [it, added] = table.emplace(asset->name, asset);
  // emplace never overwrites. Adding the same asset twice just returns it, while a different one
  // throws and leaves the table unchanged.
  if (!added && it->second != asset)
    throw ContentError("asset library", std::string(kind) + " '" + asset->name + "'", "name already taken");
  return it->second;
}

template <class T>
std::shared_ptr<T> Find(const std::map<std::string, std::shared_ptr<T>>& table, const std::string& name) {
  auto it = table.find(name);
  return it == table.end() ? nullptr : it->second;
}

}  // namespace

std::shared_ptr<platform::Mesh> AssetLibrary::AddMesh(std::shared_ptr<platform::Mesh> mesh) {
  return Add(m_Meshes, std::move(mesh), "mesh");
}

std::shared_ptr<platform::Material> AssetLibrary::AddMaterial(std::shared_ptr<platform::Material> material) {
  return Add(m_Materials, std::move(material), "material");
}

std::shared_ptr<platform::Mesh> AssetLibrary::FindMesh(const std::string& name) const { return Find(m_Meshes, name); }

std::shared_ptr<platform::Material> AssetLibrary::FindMaterial(const std::string& name) const {
  return Find(m_Materials, name);
}

bool AssetLibrary::Holds(const platform::Mesh& mesh) const {
  auto found = FindMesh(mesh.name);
  // Compares addresses, so a copy with the same name does not count.
  return found.get() == &mesh;
}

bool AssetLibrary::Holds(const platform::Material& material) const {
  auto found = FindMaterial(material.name);
  return found.get() == &material;
}

}  // namespace game
