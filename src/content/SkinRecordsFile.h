#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cosmetics/SkinParameters.h"

namespace game {

class AssetLibrary;

/// The skin records as JSON: meshes and materials are stored by their AssetLibrary names
/// and resolved against the library when loading.
class SkinRecordsFile {
 public:
  /// The records as JSON. A mesh or material that is not the library's asset of its name
  /// is a ContentError: it could not be found again at load.
  static nlohmann::json ToJson(const std::vector<SkinParameters>& records, const AssetLibrary& library);
  /// Reads records back; every bad entry is a ContentError naming `file` and the entry.
  static std::vector<SkinParameters> FromJson(const nlohmann::json& json, const std::string& file,
                                              const AssetLibrary& library);

  /// The exact text Save writes (stable, so the file can be compared and committed).
  static std::string Text(const std::vector<SkinParameters>& records, const AssetLibrary& library);
  /// Writes the file through a temporary file, so a failed write never leaves half a file.
  /// False when the file could not be written.
  static bool Save(const std::filesystem::path& file, const std::vector<SkinParameters>& records,
                   const AssetLibrary& library);
  static std::vector<SkinParameters> Load(const std::filesystem::path& file, const AssetLibrary& library);
};

}  // namespace game
