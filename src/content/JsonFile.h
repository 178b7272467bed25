#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace game {

/// Reading helpers that turn every malformed value into a ContentError naming the place.
class JsonFile {
 public:
  /// No content file comes near this; a larger one (or a link to a device) is refused unread.
  static constexpr size_t kMaxBytes = 16u << 20;
  /// Deeper lists and objects are refused: nothing walking the value may run out of stack.
  static constexpr int kMaxDepth = 64;

  /// The whole file as text; a file that cannot be read (missing, a folder, a FIFO, a device,
  /// over kMaxBytes) is a ContentError naming it and saying which.
  static std::string ReadText(const std::filesystem::path& file);
  /// Parses text read from `file`; bad JSON or nesting deeper than kMaxDepth is a ContentError.
  static nlohmann::json Parse(const std::string& text, const std::string& file);
  /// ReadText, then Parse.
  static nlohmann::json Load(const std::filesystem::path& file);

  static const nlohmann::json& Field(const std::string& file, const nlohmann::json& object, const std::string& key,
                                     const std::string& entry);
  /// The value as an int when it is a whole number within 32 bits (unsigned ones beyond
  /// 2^63 included), else nothing.
  static std::optional<int> AsInt(const nlohmann::json& value);
  static int Int(const std::string& file, const nlohmann::json& object, const std::string& key,
                 const std::string& entry);
  /// A finite number.
  static float Float(const std::string& file, const nlohmann::json& object, const std::string& key,
                     const std::string& entry);
  /// A number in [min, max].
  static float Float(const std::string& file, const nlohmann::json& object, const std::string& key,
                     const std::string& entry, float min, float max);
  static bool Bool(const std::string& file, const nlohmann::json& object, const std::string& key,
                   const std::string& entry);
  static std::string String(const std::string& file, const nlohmann::json& object, const std::string& key,
                            const std::string& entry);
  static const nlohmann::json& Array(const std::string& file, const nlohmann::json& object, const std::string& key,
                                     const std::string& entry);

  // Optional fields: the fallback when the key is absent; a present value of the wrong type
  // is an error like for a required one.
  static bool Has(const nlohmann::json& object, const std::string& key);
  static int IntOr(const std::string& file, const nlohmann::json& object, const std::string& key,
                   const std::string& entry, int fallback);
  static float FloatOr(const std::string& file, const nlohmann::json& object, const std::string& key,
                       const std::string& entry, float fallback, float min, float max);
  static bool BoolOr(const std::string& file, const nlohmann::json& object, const std::string& key,
                     const std::string& entry, bool fallback);
  static std::string StringOr(const std::string& file, const nlohmann::json& object, const std::string& key,
                              const std::string& entry, const std::string& fallback);
  /// An empty list when the key is absent.
  static const nlohmann::json& ArrayOr(const std::string& file, const nlohmann::json& object, const std::string& key,
                                       const std::string& entry);

  // Lists. `count` < 0 takes any length.
  static std::vector<float> Floats(const std::string& file, const nlohmann::json& object, const std::string& key,
                                   const std::string& entry, int count, float min, float max);
  static std::vector<int> Ints(const std::string& file, const nlohmann::json& object, const std::string& key,
                               const std::string& entry);
  static std::vector<std::string> Strings(const std::string& file, const nlohmann::json& object, const std::string& key,
                                          const std::string& entry);
  /// [x, y, z], each in [min, max].
  static platform::Vec3 Vector(const std::string& file, const nlohmann::json& object, const std::string& key,
                               const std::string& entry, float min, float max);
  /// The same for a list value that is not a field (an element of a list).
  static std::vector<float> Numbers(const std::string& file, const nlohmann::json& value, const std::string& what,
                                    const std::string& entry, int count, float min, float max);
};

}  // namespace game
