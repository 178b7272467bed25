#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Material;
class Mesh;
}  // namespace platform

namespace game {

/// The shared meshes and materials of the scene by name, so stored records can name them
/// and get the very same assets back at load.
class AssetLibrary {
 public:
  /// Adds an asset under its own name; a second asset with a taken name is a ContentError
  /// (two assets behind one name would make stored records ambiguous). Returns the asset.
  std::shared_ptr<platform::Mesh> AddMesh(std::shared_ptr<platform::Mesh> mesh);
  std::shared_ptr<platform::Material> AddMaterial(std::shared_ptr<platform::Material> material);

  /// The asset of that name, or nullptr.
  std::shared_ptr<platform::Mesh> FindMesh(const std::string& name) const;
  std::shared_ptr<platform::Material> FindMaterial(const std::string& name) const;

  /// True when this very asset is the one registered under its name.
  bool Holds(const platform::Mesh& mesh) const;
  bool Holds(const platform::Material& material) const;

  size_t meshCount() const { return m_Meshes.size(); }
  size_t materialCount() const { return m_Materials.size(); }

 private:
  std::map<std::string, std::shared_ptr<platform::Mesh>> m_Meshes;
  std::map<std::string, std::shared_ptr<platform::Material>> m_Materials;
};

}  // namespace game
