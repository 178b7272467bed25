#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

/// Reading helpers that turn every malformed value into a ContentError naming the place.
class JsonFile {
 public:
  /// The whole file as text; a file that cannot be read is a ContentError.
  static std::string ReadText(const std::filesystem::path& file);
  /// Parses the file; a missing file or bad JSON is a ContentError.
  static nlohmann::json Load(const std::filesystem::path& file);

  static const nlohmann::json& Field(const std::string& file, const nlohmann::json& object, const std::string& key,
                                     const std::string& entry);
  static int Int(const std::string& file, const nlohmann::json& object, const std::string& key,
                 const std::string& entry);
  static float Float(const std::string& file, const nlohmann::json& object, const std::string& key,
                     const std::string& entry);
  static bool Bool(const std::string& file, const nlohmann::json& object, const std::string& key,
                   const std::string& entry);
  static std::string String(const std::string& file, const nlohmann::json& object, const std::string& key,
                            const std::string& entry);
  static const nlohmann::json& Array(const std::string& file, const nlohmann::json& object, const std::string& key,
                                     const std::string& entry);
};

}  // namespace game
