#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace platform {

/// Integer and string values by key, kept in one JSON file. Save is atomic: a temporary
/// file is written and flushed, the previous good file is kept as ".bak", then the temporary
/// replaces the file. A file that does not parse, is not a regular file or is larger than
/// kMaxFileBytes is set aside, never overwritten silently. Values of other kinds (written by
/// a newer version or by hand) read as the default but are written back as they were.
class SettingsStore {
 public:
  /// Larger files are not settings this game wrote: they are set aside unread.
  static constexpr long kMaxFileBytes = 1 << 20;

  /// In-memory store (nothing is written until Open).
  SettingsStore() = default;

  /// Loads `folder`/settings.json (or its backup); a damaged file is moved aside with a warning.
  void Open(const std::filesystem::path& folder);
  /// Forgets the file and every value (tests).
  void OpenInMemory();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;

  /// Writes the whole store; false (with a warning) when the disk refused it. Values stay
  /// in memory either way, so the next save tries again.
  bool Save();

  const std::filesystem::path& FilePath() const { return m_File; }
  /// Where the last damaged file was moved (empty when none).
  const std::filesystem::path& SetAsidePath() const { return m_SetAside; }

 private:
  /// A value this game does not read, kept as its JSON text.
  struct Foreign {
    std::string json;
  };
  using Value = std::variant<int, std::string, Foreign>;
  bool LoadFile(const std::filesystem::path& file, bool& damaged);
  void SetAside(const std::filesystem::path& backup);

  std::map<std::string, Value> m_Values;
  std::filesystem::path m_File;
  std::filesystem::path m_SetAside;
};

/// The game's stored settings: one process-wide store.
class Settings {
 public:
  static SettingsStore& Store();
  static int GetInt(const std::string& key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static bool Save() { return Store().Save(); }
};

}  // namespace platform
