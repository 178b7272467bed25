#include "platform/core/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/FramePhases.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentStorage.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
const char* kFileName = "settings.json";

enum class ReadResult { Ok, Missing, Unusable };

// Only a regular file of at most kMaxFileBytes is read: a FIFO would block start-up and a
// device (a link to /dev/zero) would never end. Opened non-blocking so a FIFO cannot stall.
ReadResult ReadAll(const fs::path& file, std::string& out) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unusable;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > SettingsStore::kMaxFileBytes) {
    ::close(fd);
    return ReadResult::Unusable;
  }
  out.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || out.size() + static_cast<size_t>(n) > static_cast<size_t>(SettingsStore::kMaxFileBytes)) {
      ::close(fd);
      return n == 0 ? ReadResult::Ok : ReadResult::Unusable;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
}

// Integers outside 32 bits, unsigned ones beyond 2^63 included, are not this game's values.
bool AsInt(const nlohmann::json& v, int& out) {
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
  } else if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int>::min() ||
             v.get<int64_t>() > std::numeric_limits<int>::max()) {
    return false;
  }
  out = v.get<int>();
  return true;
}

// A name no earlier set-aside file holds, so two damaged files in one second both survive.
fs::path FreeSetAsideName(const fs::path& file) {
  const std::string stem = file.string() + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  fs::path name = stem;
  for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n) name = stem + "-" + std::to_string(n);
  return name;
}

bool WriteAndSync(const fs::path& file, const std::string& text) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

void SettingsStore::OpenInMemory() {
  m_Values.clear();
  m_File.clear();
  m_SetAside.clear();
}

bool SettingsStore::LoadFile(const fs::path& file, bool& damaged) {
  damaged = false;
  std::string text;
  const ReadResult read = ReadAll(file, text);
  if (read != ReadResult::Ok) {
    damaged = read == ReadResult::Unusable;
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    damaged = true;
    return false;
  }
  m_Values.clear();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    int n = 0;
    if (v.is_string()) {
      m_Values[it.key()] = v.get<std::string>();
    } else if (AsInt(v, n)) {
      m_Values[it.key()] = n;
    } else {
      m_Values[it.key()] = Foreign{v.dump()};
      Log::Warning("settings: '" + it.key() + "' in " + file.string() +
                   (v.is_number_integer() ? " is not a 32-bit integer" : " is neither an integer nor a text") +
                   "; the default is used and the value kept");
    }
  }
  return true;
}

void SettingsStore::Open(const fs::path& folder) {
  OpenInMemory();
  std::error_code ec;
  fs::create_directories(folder, ec);
  m_File = folder / kFileName;
  const fs::path backup = m_File.string() + ".bak";

  bool damaged = false;
  if (LoadFile(m_File, damaged)) return;
  if (damaged) SetAside(backup);
  if (fs::exists(backup, ec)) {
    bool backupDamaged = false;
    if (LoadFile(backup, backupDamaged)) return;
    if (backupDamaged)
      Log::Warning("settings: the backup " + backup.string() + " is damaged too; starting from defaults");
  }
  m_Values.clear();
}

void SettingsStore::SetAside(const fs::path& backup) {
  std::error_code ec;
  m_SetAside = FreeSetAsideName(m_File);
  fs::rename(m_File, m_SetAside, ec);
  Log::Warning("settings: " + m_File.string() + " is damaged, not a regular file or over " +
               std::to_string(kMaxFileBytes / 1024) + " KB; moved it to " + m_SetAside.string() +
               (fs::exists(backup, ec) ? " and using the backup" : " and starting from defaults"));
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) { m_Values[key] = value; }
void SettingsStore::SetString(const std::string& key, const std::string& value) { m_Values[key] = value; }
bool SettingsStore::HasKey(const std::string& key) const { return m_Values.count(key) != 0; }

bool SettingsStore::Save() {
  if (m_File.empty()) return true;
  FramePhases::Scope phase(FramePhase::Save, FramePhases::Scope::Measure::Exact);
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : m_Values) {
    if (const int* i = std::get_if<int>(&value)) {
      j[key] = *i;
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
      j[key] = *text;
    } else {
      j[key] = nlohmann::json::parse(std::get<Foreign>(value).json);
    }
  }
  const std::string text = j.dump(2) + "\n";
  const fs::path tmp = m_File.string() + ".tmp";
  const fs::path backup = m_File.string() + ".bak";
  if (!WriteAndSync(tmp, text)) {
    Log::Warning("settings: could not write " + tmp.string() + " (" + std::strerror(errno) +
                 "); progress kept in memory");
    std::error_code ec;
    fs::remove(tmp, ec);
    return false;
  }
  std::error_code ec;
  if (fs::exists(m_File, ec)) {
    // Keep the last good file: link it as the backup, so a file always exists at m_File.
    const fs::path backupTmp = backup.string() + ".tmp";
    fs::remove(backupTmp, ec);
    if (::link(m_File.c_str(), backupTmp.c_str()) == 0 || (fs::copy_file(m_File, backupTmp, ec), !ec)) {
      fs::rename(backupTmp, backup, ec);
    }
  }
  if (::rename(tmp.c_str(), m_File.c_str()) != 0) {
    Log::Warning("settings: could not replace " + m_File.string() + " (" + std::strerror(errno) + ")");
    fs::remove(tmp, ec);
    return false;
  }
  SyncFolder(m_File.parent_path());
  PersistentStorage::Flush();
  return true;
}

SettingsStore& Settings::Store() {
  static SettingsStore store;
  return store;
}

}  // namespace platform
