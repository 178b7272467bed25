/*
 * Keeps named settings in memory and stores them as one JSON object. Open reads the file, or its
 * backup when the file is missing or unusable, and LoadFile turns each entry into an int, a text
 * or a Foreign, which is the raw JSON text of a value that is neither. Setters change only memory;
 * Save builds the file text and hands it to the writer, and Flush waits for that writer.
 * m_KeepFile blocks saving for the session when the existing file must stay untouched, and an
 * empty m_File means nothing is written at all.
 */
#include "platform/core/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "platform/core/AtomicFileWriter.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/FramePhases.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentStorage.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
const char* kFileName = "settings.json";
constexpr size_t kNone = std::string_view::npos;

// The file is split into its top-level keys and value texts here, and each value is parsed on
// its own: a value the game does not read is kept as the very bytes it came as, and one
// number out of a double's range spoils that value only, not the whole file.
struct Entry {
  // Both are views into the bytes that were read and are valid only while that buffer lives. The
  // key still has its quotes and escapes, which LoadFile resolves by parsing it.
  std::string_view key, value;
};

size_t SkipSpace(std::string_view t, size_t i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
  return i;
}

// `i` is at the opening quote; the index past the closing one.
size_t SkipString(std::string_view t, size_t i) {
  for (++i; i < t.size(); ++i) {
    // The character after a backslash is passed over unseen, so an escaped quote does not end the
    // string: \"a\\\"b\" returns 6, not 4. Longer escapes need no more care, as their digits
    // cannot be quotes.
    if (t[i] == '\\') {
      ++i;
    } else if (t[i] == '"') {
      return i + 1;
    }
  }
  return kNone;
}

// Only delimits the value; its own parse checks it.
size_t SkipValue(std::string_view t, size_t i, bool& tooDeep) {
  if (i >= t.size()) return kNone;
  if (t[i] == '"') return SkipString(t, i);
  if (t[i] == '[' || t[i] == '{') {
    // Both bracket kinds share one counter, so a mismatched pair may pass here and is refused by
    // the later parse. Strings are skipped whole, so a bracket inside a text does not count.
    int depth = 0;
    while (i < t.size()) {
      const char c = t[i];
      if (c == '"') {
        i = SkipString(t, i);
        if (i == kNone) return kNone;
        continue;
      }
      if (c == '[' || c == '{') {
        // Nesting is refused while scanning, before the JSON parser sees the value.
        if (++depth > SettingsStore::kMaxDepth) {
          tooDeep = true;
          return kNone;
        }
      } else if ((c == ']' || c == '}') && --depth == 0) {
        return i + 1;
      }
      ++i;
    }
    return kNone;
  }
  // Numbers, true, false and null run up to a comma, a closing bracket or white space. An empty
  // run, as in {\"a\":,}, counts as an error.
  size_t j = i;
  while (j < t.size() && std::string_view(",}] \t\r\n").find(t[j]) == kNone) ++j;
  return j == i ? kNone : j;
}

enum class Split { Ok, NotJson, TooDeep };

// Appends entries in file order and does not look for duplicate keys; LoadFile stores them in
// turn, so the last one wins. Entries found before an error stay in the output, so the result must
// be checked first.
Split SplitObject(std::string_view t, std::vector<Entry>& out) {
  size_t i = SkipSpace(t, 0);
  if (i >= t.size() || t[i] != '{') return Split::NotJson;
  i = SkipSpace(t, i + 1);
  if (i < t.size() && t[i] == '}') return SkipSpace(t, i + 1) == t.size() ? Split::Ok : Split::NotJson;
  for (;;) {
    if (i >= t.size() || t[i] != '"') return Split::NotJson;
    const size_t keyEnd = SkipString(t, i);
    if (keyEnd == kNone) return Split::NotJson;
    const std::string_view key = t.substr(i, keyEnd - i);
    i = SkipSpace(t, keyEnd);
    if (i >= t.size() || t[i] != ':') return Split::NotJson;
    i = SkipSpace(t, i + 1);
    bool tooDeep = false;
    const size_t valueEnd = SkipValue(t, i, tooDeep);
    if (tooDeep) return Split::TooDeep;
    if (valueEnd == kNone) return Split::NotJson;
    out.push_back(Entry{key, t.substr(i, valueEnd - i)});
    i = SkipSpace(t, valueEnd);
    if (i < t.size() && t[i] == ',') {
      // The loop now demands a quote, so a trailing comma as in {\"a\":1,} is refused.
      i = SkipSpace(t, i + 1);
      continue;
    }
    if (i < t.size() && t[i] == '}') return SkipSpace(t, i + 1) == t.size() ? Split::Ok : Split::NotJson;
    return Split::NotJson;
  }
}

// A JSON number written without a fraction or an exponent.
bool IsWholeNumberText(std::string_view text) {
  // Not a full number check: it relies on the text already being a valid number. 12 passes, while
  // 12.0 and 1e5 do not.
  return !text.empty() && text.find_first_of(".eE") == kNone && text.find_first_not_of("-0123456789") == kNone;
}

// Whole numbers beyond 32 bits, 2^64 and above (parsed as doubles) included, are held at the
// nearest int limit: a payout then adds to the limit instead of replacing a value read as 0.
bool ClampedInt(const json& v, std::string_view text, int& out, bool& clamped) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  clamped = false;
  // Asked first because the library stores non-negative whole numbers as unsigned, and its integer
  // test is true for those as well; reading a very large one as int64 would change its value.
  // 3000000000 comes out as 2147483647 with clamped set.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    clamped = u > static_cast<uint64_t>(kMax);
    out = clamped ? kMax : static_cast<int>(u);
    return true;
  }
  if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    clamped = n < kMin || n > kMax;
    out = static_cast<int>(std::clamp<int64_t>(n, kMin, kMax));
    return true;
  }
  // A whole number too large for 64 bits, such as 18446744073709551616, arrives as a double, so
  // the text decides that it is whole and its first character gives the sign.
  if (v.is_number_float() && IsWholeNumberText(text)) {
    clamped = true;
    out = text[0] == '-' ? kMin : kMax;
    return true;
  }
  return false;
}

// A name no earlier set-aside file holds, so two damaged files in one second both survive.
fs::path FreeSetAsideName(const fs::path& file) {
  const std::string stem = file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  fs::path name = stem;
  // The second name tried ends in -2, the next in -3. symlink_status looks at the link itself, so
  // a link whose target is gone still counts as taken.
  for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n) name = stem + "-" + std::to_string(n);
  return name;
}

// Bytes that are not valid UTF-8 are replaced instead of making dump throw. That also covers the
// warnings, which cut texts at 40 bytes and may split a character.
std::string Quoted(const std::string& text) { return json(text).dump(-1, ' ', false, json::error_handler_t::replace); }
}  // namespace

// Result of reading one file. Open treats the failures differently: a Damaged file is moved aside,
// an Unreadable one is left in place because its contents may be intact. The values count only
// when the state is Ok, as a failed load may leave some behind.
struct SettingsStore::Loaded {
  enum class State { Ok, Missing, Damaged, Unreadable } state = State::Missing;
  std::string problem;  // said of the file: "is not valid JSON"
  std::map<std::string, Value> values;
};

SettingsStore::SettingsStore() : m_Writer(std::make_unique<AtomicFileWriter>()) {}
// Defined here, where AtomicFileWriter is a complete type, as the unique_ptr member needs that to
// delete it.
SettingsStore::~SettingsStore() = default;

void SettingsStore::OpenInMemory() {
  Flush();  // the last save of the file this store forgets lands first
  m_Values.clear();
  // With an empty path Save returns true without writing, so the store works purely in memory.
  m_File.clear();
  m_SetAside.clear();
  m_KeepFile = false;
  m_Warned.clear();
}

SettingsStore::Loaded SettingsStore::LoadFile(const fs::path& file) {
  Loaded out;
  BoundedFile::Result read = BoundedFile::Read(file, static_cast<size_t>(kMaxFileBytes));
  using S = BoundedFile::Status;
  if (read.status == S::Missing) return out;
  out.problem = read.problem;
  if (read.status == S::Denied || read.status == S::Failed) out.state = Loaded::State::Unreadable;
  if (!read.Ok()) {
    if (out.state != Loaded::State::Unreadable) out.state = Loaded::State::Damaged;
    return out;
  }
  // Assumes the worst from here on, so each early return below reports a damaged file; the state
  // turns to Ok only after every entry has been read.
  out.state = Loaded::State::Damaged;
  std::vector<Entry> entries;
  const Split split = SplitObject(read.bytes, entries);
  if (split == Split::TooDeep) {
    out.problem = "nests values deeper than " + std::to_string(kMaxDepth) + " levels";
    return out;
  }
  out.problem = "is not a valid settings file (a JSON object)";
  if (split != Split::Ok) return out;

  // Collected and logged only if the whole file is accepted, so a file that ends up refused gives
  // no warnings about single values.
  std::vector<std::string> warnings;
  for (const Entry& e : entries) {
    // Parsed without exceptions: a broken key comes back as a discarded value, which is not a
    // string, and makes the file count as damaged.
    const json key = json::parse(e.key, nullptr, false);
    if (!key.is_string()) return out;
    const std::string name = key.get<std::string>();
    const std::string where = "settings: '" + name + "' in " + file.string();
    json v;
    try {
      // A number such as 1e999 is valid JSON but overflows a double, which the library reports as
      // out_of_range; only that entry is set aside as raw text. Other parse errors condemn the
      // file.
      v = json::parse(e.value);
    } catch (const json::out_of_range&) {
      out.values[name] = Foreign{std::string(e.value)};
      warnings.push_back(where + " holds a number beyond a double's range; the default is used and the value kept");
      continue;
    } catch (const json::exception&) {
      return out;
    }
    int n = 0;
    bool clamped = false;
    if (v.is_string()) {
      out.values[name] = v.get<std::string>();
    } else if (ClampedInt(v, e.value, n, clamped)) {
      out.values[name] = n;
      if (clamped) warnings.push_back(where + " is beyond 32 bits; read and kept as " + std::to_string(n));
    } else if (v.is_number_float()) {
      out.values[name] = Foreign{std::string(e.value)};  // GetFloat reads it; a reader of whole numbers warns
    } else {
      out.values[name] = Foreign{std::string(e.value)};
      warnings.push_back(where + " is neither a whole number nor a text; the default is used and the value kept");
    }
  }
  for (const std::string& w : warnings) Log::Warning(w);
  out.state = Loaded::State::Ok;
  out.problem.clear();
  return out;
}

void SettingsStore::Open(const fs::path& folder) {
  OpenInMemory();
  std::error_code ec;
  fs::create_directories(folder, ec);
  m_File = folder / kFileName;
  const fs::path backup = m_File.string() + ".bak";
  // The result of creating the folder is not looked at; this test alone decides, so a folder that
  // already existed is fine.
  if (!fs::is_directory(folder, ec)) {
    m_KeepFile = true;
    Log::Warning("settings: the data folder " + folder.string() +
                 " is not a folder; starting from defaults, and progress is not saved");
    return;
  }

  Loaded main = LoadFile(m_File);
  if (main.state == Loaded::State::Ok) {
    // A good main file ends the search, and the backup is not even read.
    m_Values = std::move(main.values);
    return;
  }
  // One warning says what happened to the file and what is used instead.
  std::string message;
  if (main.state == Loaded::State::Damaged) {
    message = SetAside(main.problem);
  } else if (main.state == Loaded::State::Unreadable) {
    // The file may be sound and only out of reach for now, so nothing may overwrite it. Values
    // from the backup can still be used, but Save refuses for the whole session.
    m_KeepFile = true;
    message = "settings: " + m_File.string() + " " + main.problem +
              "; it is left as it is and this session's progress is not saved";
  }
  // Tried also when the main file is just missing. The message is then empty, so a first start
  // with neither file gives no warning.
  Loaded fromBackup = LoadFile(backup);
  if (fromBackup.state == Loaded::State::Ok) {
    m_Values = std::move(fromBackup.values);
    if (!message.empty()) Log::Warning(message + "; using the backup " + backup.string());
    return;
  }
  if (fromBackup.state == Loaded::State::Missing) {
    if (!message.empty()) Log::Warning(message + "; starting from defaults");
    return;
  }
  if (message.empty()) message = "settings: " + m_File.string() + " does not exist";
  Log::Warning(message + "; the backup " + backup.string() + " " + fromBackup.problem + " too; starting from defaults");
}

std::string SettingsStore::SetAside(const std::string& problem) {
  const std::string what = "settings: " + m_File.string() + " " + problem;
  const fs::path aside = FreeSetAsideName(m_File);
  // The new name is in the same folder, so this is a plain rename that keeps the damaged bytes and
  // frees the name for the next save. If it fails, m_KeepFile stops Save from writing over them.
  if (::rename(m_File.c_str(), aside.c_str()) != 0) {
    m_KeepFile = true;
    return what + "; it could not be moved aside (" + std::strerror(errno) +
           "), so it is left as it is and this session's progress is not saved";
  }
  m_SetAside = aside;
  return what + "; moved it to " + aside.string();
}

void SettingsStore::WarnOnce(const std::string& key, const std::string& message) const {
  // Once per key, whatever the message, until the store is opened again; getters may be called
  // often and would otherwise repeat the same line.
  if (m_Warned.insert(key).second) Log::Warning("settings: '" + key + "' in " + m_File.string() + " " + message);
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return defaultValue;
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  if (const Foreign* kept = std::get_if<Foreign>(&it->second)) {
    double unused = 0.0;
    // Only a number with a fraction or exponent is reported here, since LoadFile has already
    // warned about the other raw values.
    if (KeptNumber(*kept, unused))
      WarnOnce(key, "is the number " + kept->json.substr(0, 40) + ", not a whole number; the default is used");
  }
  if (const std::string* text = std::get_if<std::string>(&it->second)) {
    int n = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, n);
    // The whole text must be consumed: \"12\" gives 12, while \"12a\", \" 5\" and \"+5\" fall back
    // to the default. The stored value stays a text, so Save writes it back as one.
    if (!text->empty() && error == std::errc() && at == end) {
      WarnOnce(key, "is the text " + Quoted(*text) + "; read as the number " + std::to_string(n));
      return n;
    }
    WarnOnce(key, "is the text " + Quoted(text->substr(0, 40)) + ", not a whole number; the default is used");
  }
  return defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return defaultValue;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  // An int is not turned into text; the default is returned and the stored number stays as it is
  // for the next Save.
  if (const int* n = std::get_if<int>(&it->second))
    WarnOnce(key, "is the number " + std::to_string(*n) + ", not a text; the default is used");
  return defaultValue;
}

// Parses the raw text again on each call, because a Foreign holds nothing else. Returns false for
// arrays, objects, true, false and null, and sets the output only when it returns true.
bool SettingsStore::KeptNumber(const Foreign& kept, double& out) {
  try {
    const json v = json::parse(kept.json);
    if (!v.is_number_float() || !std::isfinite(v.get<double>())) return false;
    out = v.get<double>();
    return true;
  } catch (const json::exception&) {
    return false;  // beyond a double's range: said at Open
  }
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return defaultValue;
  // Whole numbers above 2^24 may round: 16777217 becomes 16777216.
  if (const int* n = std::get_if<int>(&it->second)) return static_cast<float>(*n);
  if (const Foreign* kept = std::get_if<Foreign>(&it->second)) {
    double v = 0.0;
    // Within a float's range: a larger number is not a setting this game wrote.
    if (KeptNumber(*kept, v) && std::abs(v) <= std::numeric_limits<float>::max()) return static_cast<float>(v);
    return defaultValue;  // said at Open
  }
  // Int and Foreign have been handled above, so the value can only be a text here and std::get
  // does not throw.
  WarnOnce(key, "is the text " + Quoted(std::get<std::string>(it->second).substr(0, 40)) +
                    ", not a number; the default is used");
  return defaultValue;
}

namespace {
// The shortest text that reads back as the same float.
std::string_view ShortestText(float value, char* text, size_t size) {
#if defined(__cpp_lib_to_chars)
  // Without a precision, to_chars gives the shortest form that reads back the same: 0.1f becomes
  // 0.1, not 0.100000001.
  const auto [end, error] = std::to_chars(text, text + size, value);
  if (error != std::errc()) return {};
  return std::string_view(text, static_cast<size_t>(end - text));
#else
  // The web toolchain's libc++ (13) has no floating-point to_chars.
  for (int digits = 1; digits <= 9; ++digits) {
    const int n = std::snprintf(text, size, "%.*g", digits, static_cast<double>(value));
    if (n <= 0 || static_cast<size_t>(n) >= size) return {};
    // Precision grows one digit at a time until the text reads back as the same value; nine
    // significant digits are enough for every finite float.
    if (std::strtof(text, nullptr) == value) return std::string_view(text, static_cast<size_t>(n));
  }
  return {};
#endif
}
}  // namespace

void SettingsStore::SetInt(const std::string& key, int value) { m_Values[key] = value; }
void SettingsStore::SetFloat(const std::string& key, float value) {
  // JSON has no form for NaN or infinity, so such a value is ignored and the key keeps what it
  // held before.
  if (!std::isfinite(value)) return;
  char text[32];
  const std::string_view written = ShortestText(value, text, sizeof text);
  if (written.empty()) return;
  // A whole value ("1") reads back as an int, which GetFloat reads as well.
  if (IsWholeNumberText(written) && std::abs(value) < 2.0e9f) {
    // 3.0f is written as 3 and stored as an int; 0.5f is stored as the raw text 0.5. The bound of
    // 2.0e9 keeps this cast within int, whose limit is 2147483647.
    m_Values[key] = static_cast<int>(value);
  } else {
    m_Values[key] = Foreign{std::string(written)};
  }
}
void SettingsStore::SetString(const std::string& key, const std::string& value) { m_Values[key] = value; }
// True for a raw value as well, even one for which the getters return their default.
bool SettingsStore::HasKey(const std::string& key) const { return m_Values.count(key) != 0; }

bool SettingsStore::Save() {
  if (m_File.empty()) return true;
  FramePhases::Scope phase(FramePhase::Save, FramePhases::Scope::Measure::Exact);
  if (m_KeepFile) return false;  // said at Open
  // Compact, and a kept value exactly as read: the file never grows past what was read
  // except by the game's own values.
  std::vector<std::pair<std::string, std::string>> entries;
  // Each entry adds one byte for a comma although the first has none, so the total is one too high
  // and errs on the safe side of the limit: with the single entry \"a\":1 it is 9 while the file
  // has 8 bytes.
  size_t total = 3;  // "{}\n"
  for (const auto& [key, value] : m_Values) {
    std::string text;
    if (const int* i = std::get_if<int>(&value)) {
      text = std::to_string(*i);
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
      text = Quoted(*s);
    } else {
      text = std::get<Foreign>(value).json;
    }
    entries.emplace_back(key, Quoted(key) + ":" + text);
    total += entries.back().second.size() + 1;
  }
  // Never write what the reader would refuse: drop kept foreign values, largest first.
  while (total > static_cast<size_t>(kMaxFileBytes)) {
    // The end iterator stands for none found yet. Ints and texts are not candidates, so if only
    // those remain and the total is still too large, the save is refused.
    auto largest = entries.end();
    for (auto e = entries.begin(); e != entries.end(); ++e)
      if (std::holds_alternative<Foreign>(m_Values.at(e->first)) &&
          (largest == entries.end() || e->second.size() > largest->second.size()))
        largest = e;
    if (largest == entries.end()) {
      Log::Warning("settings: the values are over " + BoundedFile::SizeText(kMaxFileBytes) + "; not saved to " +
                   m_File.string());
      return false;
    }
    Log::Warning("settings: dropped '" + largest->first + "' (" + std::to_string(largest->second.size()) +
                 " bytes), a value this game does not read, to keep " + m_File.string() + " under " +
                 BoundedFile::SizeText(kMaxFileBytes));
    total -= largest->second.size() + 1;
    // Removed from memory too, so the next Save does not meet the same value and drop it again.
    m_Values.erase(largest->first);
    entries.erase(largest);
  }
  std::string text = "{";
  for (size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i].second;
  text += "}\n";

  // Off the main thread: a save never waits for the disk. A refusal of an earlier one is
  // reported now.
  const bool earlierLanded = !ReportWriteFailure();
  // The writer receives the text by move and the backup path along with it, so later changes to
  // m_Values do not affect this write.
  m_Writer->Write(m_File, std::move(text), m_File.string() + ".bak");
  PersistentStorage::Flush();  // the browser's writer has no thread: its write is done
  // Speaks of earlier writes, not of the one just handed over; call Flush to learn how that one
  // ended.
  return earlierLanded;
}

// Waits for handed-over writes to finish, then returns false if a failure was there to report.
bool SettingsStore::Flush() {
  m_Writer->Flush();
  return !ReportWriteFailure();
}

bool SettingsStore::ReportWriteFailure() {
  // Returns true when there was a failure, the opposite sense of Save and Flush, which negate it.
  // The values stay in m_Values, so a later Save writes them again.
  const std::optional<std::string> failure = m_Writer->TakeFailure();
  if (failure) Log::Warning("settings: " + *failure + "; progress kept in memory");
  return failure.has_value();
}

SettingsStore& Settings::Store() {
  // Created at the first call and shared by all callers. It has no file path until Open is called,
  // so until then settings live in memory only.
  static SettingsStore store;
  return store;
}

}  // namespace platform
