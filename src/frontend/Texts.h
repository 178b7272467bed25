#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SystemLanguage.h"

namespace platform {
class Scene;
}

namespace game {

/// The words the game shows, one table per language, looked up by id ("pause.resume").
/// English is always there and comes first; every other table holds the same ids.
class Texts {
 public:
  struct Table {
    platform::SystemLanguage language = platform::SystemLanguage::English;
    /// The language's own name, as the settings screen shows it ("ESPAÑOL").
    std::string name;
    std::map<std::string, std::string, std::less<>> texts;
  };

  /// Replaces the tables (English first) and keeps the current language when it is among them.
  static void Install(std::vector<Table> tables);
  static const std::vector<Table>& Tables() { return s_Tables; }
  static bool Has(platform::SystemLanguage language);

  /// The text of `id` in the current language; the id itself when no table has it, so a
  /// missing word shows up on screen instead of an empty label.
  static const std::string& Get(std::string_view id);
  /// Get with "{0}", "{1}"… replaced by `args`.
  static std::string Format(std::string_view id, const std::vector<std::string>& args);
  /// "1st", "2nd", "6th" in English: "ordinal.1" to "ordinal.3" for last digits 1–3 outside
  /// 11–13, else "ordinal".
  static std::string Ordinal(int n);

  static platform::SystemLanguage Current() { return s_Current; }
  /// Grows at every switch of language: texts made from parts compare it to know they are stale.
  static int Generation() { return s_Generation; }
  /// Switches the language (a language without a table is ignored); nothing is stored.
  static void SetCurrent(platform::SystemLanguage language);
  /// The stored choice when it names a language the game has, else the device's when the
  /// game has it, else English. A stored value of the wrong kind or an unknown language reads
  /// as that default, with a warning.
  static platform::SystemLanguage Chosen();
  /// Switches, stores the choice at once and relabels every labelled text of `scene`.
  static void Choose(platform::SystemLanguage language, platform::Scene& scene);

 private:
  static inline std::vector<Table> s_Tables;
  static inline platform::SystemLanguage s_Current = platform::SystemLanguage::English;
  static inline int s_Generation = 0;
};

}  // namespace game
