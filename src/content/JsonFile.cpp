#include "content/JsonFile.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "content/ContentError.h"

namespace game {

std::string JsonFile::ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string(), "file", "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

nlohmann::json JsonFile::Load(const std::filesystem::path& file) {
  nlohmann::json j = nlohmann::json::parse(ReadText(file), nullptr, false);
  if (j.is_discarded()) throw ContentError(file.string(), "file", "is not valid JSON");
  return j;
}

const nlohmann::json& JsonFile::Field(const std::string& file, const nlohmann::json& object, const std::string& key,
                                      const std::string& entry) {
  if (!object.is_object()) throw ContentError(file, entry, "expected an object");
  auto it = object.find(key);
  if (it == object.end()) throw ContentError(file, entry, "missing field '" + key + "'");
  return *it;
}

int JsonFile::Int(const std::string& file, const nlohmann::json& object, const std::string& key,
                  const std::string& entry) {
  const auto& v = Field(file, object, key, entry);
  if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int>::min() ||
      v.get<int64_t>() > std::numeric_limits<int>::max())
    throw ContentError(file, entry, "'" + key + "' must be a whole number");
  return v.get<int>();
}

float JsonFile::Float(const std::string& file, const nlohmann::json& object, const std::string& key,
                      const std::string& entry) {
  const auto& v = Field(file, object, key, entry);
  if (!v.is_number()) throw ContentError(file, entry, "'" + key + "' must be a number");
  return v.get<float>();
}

bool JsonFile::Bool(const std::string& file, const nlohmann::json& object, const std::string& key,
                    const std::string& entry) {
  const auto& v = Field(file, object, key, entry);
  if (!v.is_boolean()) throw ContentError(file, entry, "'" + key + "' must be true or false");
  return v.get<bool>();
}

std::string JsonFile::String(const std::string& file, const nlohmann::json& object, const std::string& key,
                             const std::string& entry) {
  const auto& v = Field(file, object, key, entry);
  if (!v.is_string()) throw ContentError(file, entry, "'" + key + "' must be a text");
  return v.get<std::string>();
}

const nlohmann::json& JsonFile::Array(const std::string& file, const nlohmann::json& object, const std::string& key,
                                      const std::string& entry) {
  const auto& v = Field(file, object, key, entry);
  if (!v.is_array()) throw ContentError(file, entry, "'" + key + "' must be a list");
  return v;
}

}  // namespace game
