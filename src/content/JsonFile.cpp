/*
 * Reads JSON content files and hands out checked values, turning a missing field or a value of the
 * wrong kind into a ContentError that names file and entry. Load is the way in: it reads the text,
 * parses it if it is new and returns a document of the caller's own. The value readers find their
 * key through Field and then test the type; floats also pass through Checked for their range. The
 * "Or" readers ask Has first and then use the strict reader, so a field that is present but wrong
 * still fails. The parsed documents are the only shared state, guarded by a mutex.
 */
#include "content/JsonFile.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "content/ContentError.h"
#include "platform/core/BoundedFile.h"

namespace game {

std::string JsonFile::ReadText(const std::filesystem::path& file) {
  platform::BoundedFile::Result read = platform::BoundedFile::Read(file, kMaxBytes);
  if (!read.Ok()) throw ContentError(file.string(), "file", read.problem);
  // `bytes` is a member of a local, which the language would copy on return; the move avoids
  // copying the whole file.
  return std::move(read.bytes);
}

// Runs the parser without exceptions: failure comes back as a discarded value, which is turned
// into a ContentError below.
nlohmann::json JsonFile::Parse(const std::string& text, const std::string& file) {
  bool tooDeep = false;
  nlohmann::json j = nlohmann::json::parse(
      text,
      [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using E = nlohmann::json::parse_event_t;
        // The outermost list or object starts at depth 0, so exactly `kMaxDepth` levels pass and
        // the next one sets the flag. In [[1]] the inner list starts at depth 1.
        if ((event == E::object_start || event == E::array_start) && depth >= kMaxDepth) tooDeep = true;
        return !tooDeep;  // what is left of a too deep file is not kept
      },
      false);
  // Tested before the syntax, because cutting the document short can leave a discarded value too,
  // and the message would then blame the JSON.
  if (tooDeep)
    throw ContentError(file, "file", "nests lists and objects more than " + std::to_string(kMaxDepth) + " deep");
  if (j.is_discarded()) throw ContentError(file, "file", "is not valid JSON");
  return j;
}

namespace {

// The documents read so far, with the text each was parsed from: a scene load reads every
// content file again, and the same text is not parsed twice. Content files are few.
struct ParsedFile {
  // Kept whole and compared on each load, so an edited file is noticed whatever its timestamp
  // says.
  std::string text;
  nlohmann::json document;
};
// Must be held for any use of Parsed(), including reading the found entry.
std::mutex g_ParsedMutex;
// The map is created on first use, so it is ready even if a file is loaded during static
// initialisation.
std::map<std::string, ParsedFile>& Parsed() {
  static std::map<std::string, ParsedFile> parsed;
  return parsed;
}
// Limits the number of file names kept, not their size. Past it, new files are still read, but
// parsed on each load.
constexpr size_t kMaxParsedFiles = 64;

}  // namespace

// The file is read every time; only the parsing is saved. The result is a copy, so a caller may
// change it without touching the kept document.
nlohmann::json JsonFile::Load(const std::filesystem::path& file) {
  std::string text = ReadText(file);
  const std::string name = file.string();
  {
    // Held for the lookup and the copy only, so that parsing one file does not hold up threads
    // loading others. Two threads may then parse the same new file, and the later one's entry
    // replaces the earlier.
    std::lock_guard<std::mutex> lock(g_ParsedMutex);
    auto it = Parsed().find(name);
    if (it != Parsed().end() && it->second.text == text) return it->second.document;
  }
  // A document that fails throws here and is never kept.
  nlohmann::json document = Parse(text, name);
  std::lock_guard<std::mutex> lock(g_ParsedMutex);
  // A name already in the map may be renewed even when the map is full, since that adds no entry.
  // The text is moved because it is no longer needed, while the document is copied because it is
  // also returned.
  if (Parsed().size() < kMaxParsedFiles || Parsed().count(name)) Parsed()[name] = ParsedFile{std::move(text), document};
  return document;
}

// Returns a reference into `object`, so the document must outlive it. A field written as null is
// found like any other, and the type test of the reader rejects it.
const nlohmann::json& JsonFile::Field(const std::string& file, const nlohmann::json& object, const std::string& key,
                                      const std::string& entry) {
  if (!object.is_object()) throw ContentError(file, entry, "expected an object");
  auto it = object.find(key);
  if (it == object.end()) throw ContentError(file, entry, "missing field '" + key + "'");
  return *it;
}

// Gives nothing for 2.0 or "2", which are not whole numbers in JSON terms, and for values beyond
// int: 2147483647 passes, 2147483648 does not.
std::optional<int> JsonFile::AsInt(const nlohmann::json& v) {
  // Unsigned values are tested as unsigned: 18446744073709551615 read as a signed number would
  // become -1 and seem to fit.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
  } else if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int>::min() ||
             v.get<int64_t>() > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return v.get<int>();
}

int JsonFile::Int(const std::string& file, const nlohmann::json& object, const std::string& key,
                  const std::string& entry) {
  const std::optional<int> n = AsInt(Field(file, object, key, entry));
  if (!n) throw ContentError(file, entry, "'" + key + "' must be a whole number within 32 bits");
  return *n;
}

namespace {

// Writes the limits for an error message without trailing zeros: 0.5 prints as "0.500000" and
// becomes "0.5".
std::string Range(float min, float max) {
  auto text = [](float v) {
    std::string s = std::to_string(v);
    // Stops at the decimal point, so zeros before it stay: "100.000000" becomes "100.", and the
    // next line drops the point.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return text(min) + " to " + text(max);
}

// Doubles first: a float conversion would turn 1e300 into infinity before the range test.
float Checked(const std::string& file, const nlohmann::json& v, const std::string& what, const std::string& entry,
              float min, float max) {
  if (!v.is_number()) throw ContentError(file, entry, what + " must be a number");
  const double d = v.get<double>();
  // Both limits are allowed values.
  if (!std::isfinite(d) || d < min || d > max)
    throw ContentError(
        file, entry,
        what + (max == std::numeric_limits<float>::max() && min == -max ? " must be a finite number"
                                                                        : " must be from " + Range(min, max)));
  return static_cast<float>(d);
}

}  // namespace

// Passes the widest float range, which Checked recognises and words as "a finite number" instead
// of printing two enormous limits.
float JsonFile::Float(const std::string& file, const nlohmann::json& object, const std::string& key,
                      const std::string& entry) {
  return Float(file, object, key, entry, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

float JsonFile::Float(const std::string& file, const nlohmann::json& object, const std::string& key,
                      const std::string& entry, float min, float max) {
  return Checked(file, Field(file, object, key, entry), "'" + key + "'", entry, min, max);
}

bool JsonFile::Bool(const std::string& file, const nlohmann::json& object, const std::string& key,
                    const std::string& entry) {
  const auto& v = Field(file, object, key, entry);
  // Only true and false count; 0, 1 and "true" are refused.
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

// Anything that is not an object has no keys, so the "Or" readers then return their fallback.
bool JsonFile::Has(const nlohmann::json& object, const std::string& key) {
  return object.is_object() && object.contains(key);
}

// The fallback is for an absent field only: a present "5" or null throws instead of being quietly
// replaced.
int JsonFile::IntOr(const std::string& file, const nlohmann::json& object, const std::string& key,
                    const std::string& entry, int fallback) {
  return Has(object, key) ? Int(file, object, key, entry) : fallback;
}

// The range applies to a value from the file; the fallback is returned as it is.
float JsonFile::FloatOr(const std::string& file, const nlohmann::json& object, const std::string& key,
                        const std::string& entry, float fallback, float min, float max) {
  return Has(object, key) ? Float(file, object, key, entry, min, max) : fallback;
}

bool JsonFile::BoolOr(const std::string& file, const nlohmann::json& object, const std::string& key,
                      const std::string& entry, bool fallback) {
  return Has(object, key) ? Bool(file, object, key, entry) : fallback;
}

std::string JsonFile::StringOr(const std::string& file, const nlohmann::json& object, const std::string& key,
                               const std::string& entry, const std::string& fallback) {
  return Has(object, key) ? String(file, object, key, entry) : fallback;
}

const nlohmann::json& JsonFile::ArrayOr(const std::string& file, const nlohmann::json& object, const std::string& key,
                                        const std::string& entry) {
  // Static because a reference is returned; a local list would be gone by the time the caller
  // looped over it.
  static const nlohmann::json empty = nlohmann::json::array();
  return Has(object, key) ? Array(file, object, key, entry) : empty;
}

// A negative `count` accepts any length, otherwise the length must match exactly: with 3, a list
// of two is refused. Each entry must lie within the range.
std::vector<float> JsonFile::Numbers(const std::string& file, const nlohmann::json& v, const std::string& what,
                                     const std::string& entry, int count, float min, float max) {
  const std::string shape = count < 0 ? "a list of numbers" : "a list of " + std::to_string(count) + " numbers";
  // The sign is tested first, so a negative count never reaches the cast, which would make it
  // huge.
  if (!v.is_array() || (count >= 0 && v.size() != static_cast<size_t>(count)))
    throw ContentError(file, entry, what + " must be " + shape);
  std::vector<float> out;
  for (const auto& n : v) out.push_back(Checked(file, n, what + " entries", entry, min, max));
  return out;
}

std::vector<float> JsonFile::Floats(const std::string& file, const nlohmann::json& object, const std::string& key,
                                    const std::string& entry, int count, float min, float max) {
  return Numbers(file, Field(file, object, key, entry), "'" + key + "'", entry, count, min, max);
}

// An empty list gives an empty result, and 2.0 is refused as it is no whole number in JSON.
std::vector<int> JsonFile::Ints(const std::string& file, const nlohmann::json& object, const std::string& key,
                                const std::string& entry) {
  std::vector<int> out;
  for (const auto& v : Array(file, object, key, entry)) {
    if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int>::min() ||
        v.get<int64_t>() > std::numeric_limits<int>::max())
      throw ContentError(file, entry, "'" + key + "' must list whole numbers");
    out.push_back(static_cast<int>(v.get<int64_t>()));
  }
  return out;
}

// One entry of another type rejects the whole list, so positions in the result match those in the
// file.
std::vector<std::string> JsonFile::Strings(const std::string& file, const nlohmann::json& object,
                                           const std::string& key, const std::string& entry) {
  std::vector<std::string> out;
  for (const auto& v : Array(file, object, key, entry)) {
    if (!v.is_string()) throw ContentError(file, entry, "'" + key + "' must list texts");
    out.push_back(v.get<std::string>());
  }
  return out;
}

platform::Vec3 JsonFile::Vector(const std::string& file, const nlohmann::json& object, const std::string& key,
                                const std::string& entry, float min, float max) {
  const auto& v = Field(file, object, key, entry);
  // Tested ahead of Numbers for the sake of a message that shows the expected form; Numbers then
  // checks the three entries, so the indexes below exist.
  if (!v.is_array() || v.size() != 3) throw ContentError(file, entry, "'" + key + "' must be [x, y, z]");
  const auto n = Numbers(file, v, "'" + key + "'", entry, 3, min, max);
  return platform::Vec3(n[0], n[1], n[2]);
}

}  // namespace game
