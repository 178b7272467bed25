#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

namespace platform {

class AtomicFileWriter;

/// Integer and string values by key, kept in one JSON file. Save is atomic: a temporary
/// file is written and flushed, the previous good file is kept as ".bak", then the temporary
/// replaces the file. A file that does not parse, nests deeper than kMaxDepth, is not a
/// regular file or is larger than kMaxFileBytes is set aside, never overwritten silently; one
/// that cannot be read (permission) is left where it is and not saved over. Values of other
/// kinds (written by a newer version or by hand) read as the default but are written back
/// byte for byte; a whole number beyond 32 bits reads (and is written back) at the int limit.
/// Numbers with a fraction are kept as the text they were read as, too, and read by GetFloat.
class SettingsStore {
 public:
  /// Larger files are not settings this game wrote: they are set aside unread.
  static constexpr long kMaxFileBytes = 1 << 20;
  /// Deeper values are not settings either; the limit keeps every walk over them shallow.
  static constexpr int kMaxDepth = 32;

  /// In-memory store (nothing is written until Open).
  SettingsStore();
  /// Waits for the last save to reach the disk.
  ~SettingsStore();

  /// Loads `folder`/settings.json (or its backup); a damaged file is moved aside with a warning.
  void Open(const std::filesystem::path& folder);
  /// Forgets the file and every value (tests).
  void OpenInMemory();

  /// The stored value, or `defaultValue` when the key is missing or holds another kind; a
  /// text holding a whole number ("100") reads as that number, with a warning.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  /// A number with or without a fraction (a whole number reads as itself); anything else
  /// reads as the default, with a warning.
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  /// Sets a value in memory; nothing reaches the disk until Save.
  void SetInt(const std::string& key, int value);
  /// Written in its shortest exact form ("0.8"); a value that is not finite is not stored.
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  /// Whether the key holds a value of any kind.
  bool HasKey(const std::string& key) const;

  /// Writes the whole store, compactly and never past kMaxFileBytes (values this game does
  /// not read are dropped, largest first, with a warning, to stay under it); false (with a
  /// warning) when the disk refused it or the file could not be read at Open. Values stay in
  /// memory either way, so the next save tries again. The file is written on a thread of its
  /// own (AtomicFileWriter): Save returns at once, and a refusal of the disk is known at the
  /// next Save or Flush, which then return false.
  bool Save();
  /// Waits until the last save is on disk; false (with a warning) when the disk refused it.
  bool Flush();

  /// The settings file (empty when in memory).
  const std::filesystem::path& FilePath() const { return m_File; }
  /// Where the last damaged file was moved (empty when none).
  const std::filesystem::path& SetAsidePath() const { return m_SetAside; }

 private:
  /// A value this game does not read, kept as its JSON text.
  struct Foreign {
    std::string json;
  };
  using Value = std::variant<int, std::string, Foreign>;
  struct Loaded;
  Loaded LoadFile(const std::filesystem::path& file);
  std::string SetAside(const std::string& problem);
  void WarnOnce(const std::string& key, const std::string& message) const;
  /// A kept value that is a finite number with a fraction.
  static bool KeptNumber(const Foreign& kept, double& out);
  /// Logs a failed write of the writer thread; true when there was one.
  bool ReportWriteFailure();

  std::map<std::string, Value> m_Values;
  std::filesystem::path m_File;
  std::filesystem::path m_SetAside;
  /// The file at m_File could not be read or moved aside: saving would wipe it.
  bool m_KeepFile = false;
  mutable std::set<std::string> m_Warned;
  std::unique_ptr<AtomicFileWriter> m_Writer;
};

/// The game's stored settings: one process-wide store.
class Settings {
 public:
  /// The process-wide store; the shortcuts below call it.
  static SettingsStore& Store();
  static int GetInt(const std::string& key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
    return Store().GetFloat(key, defaultValue);
  }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static bool Save() { return Store().Save(); }
  static bool Flush() { return Store().Flush(); }
};

}  // namespace platform
