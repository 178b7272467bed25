#pragma once
#include <optional>
#include <string>

namespace platform {

/// The device language as a fixed list of 43 codes (this order is stored data: a code is
/// an index into the game's language-to-flag table).
enum class SystemLanguage : int {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown
};
inline constexpr int kSystemLanguageCount = 43;

/// Name of a code ("English").
const char* SystemLanguageName(SystemLanguage language);

/// Maps a locale ("en", "pt_BR", "zh-Hant") or a code name ("English", case-insensitive)
/// to a code; anything else gives Unknown.
SystemLanguage ParseLanguage(const std::string& text);

/// Code name or locale as above, or nothing when the text matches neither (for --language).
std::optional<SystemLanguage> TryParseLanguage(const std::string& text);

/// The system's preferred language, English when the system names none.
SystemLanguage DetectSystemLanguage();

/// The language of this run: an override when set, else the system's.
class Language {
 public:
  /// The override when set, else the detected language (read once).
  static SystemLanguage Current();
  /// Forces a language (--language, tests); nullopt goes back to the system's.
  static void SetOverride(std::optional<SystemLanguage> language);
};

}  // namespace platform
