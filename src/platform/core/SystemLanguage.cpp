/*
 * Turns language names and locale tags into SystemLanguage codes, and works out which language
 * this run uses. Text is compared in lower case, first with the code names and then, cut down to
 * its language part, with a table of ISO codes. Detection builds a tag from SDL's first preferred
 * locale and sends it through the same parser. Language::Current puts the override ahead of that
 * result, which it keeps after the first read.
 */
#include "platform/core/SystemLanguage.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace platform {

namespace {
// Indexed by the enum's value, so the order must match SystemLanguage exactly; a missing entry
// would leave a null pointer that TryParseLanguage then reads.
const char* const kNames[kSystemLanguageCount] = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown"};

using L = SystemLanguage;
// Several codes may share a language ("he" and the older "iw"). "zh" is absent because FromLocale
// settles it before searching here.
const std::pair<const char*, L> kIso[] = {
    {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},        {"be", L::Belarusian},
    {"bg", L::Bulgarian},     {"ca", L::Catalan},       {"cs", L::Czech},         {"da", L::Danish},
    {"nl", L::Dutch},         {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
    {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},        {"el", L::Greek},
    {"he", L::Hebrew},        {"iw", L::Hebrew},        {"hu", L::Hungarian},     {"is", L::Icelandic},
    {"id", L::Indonesian},    {"in", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},
    {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},    {"no", L::Norwegian},
    {"nb", L::Norwegian},     {"nn", L::Norwegian},     {"pl", L::Polish},        {"pt", L::Portuguese},
    {"ro", L::Romanian},      {"ru", L::Russian},       {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian},
    {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},        {"sl", L::Slovenian},
    {"es", L::Spanish},       {"sv", L::Swedish},       {"th", L::Thai},          {"tr", L::Turkish},
    {"uk", L::Ukrainian},     {"vi", L::Vietnamese}};

std::string Lower(std::string s) {
  // Taking unsigned char matters: std::tolower is undefined for negative values, which UTF-8 bytes
  // can be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::optional<L> FromLocale(const std::string& raw) {
  const std::string s = Lower(raw);
  const size_t cut = s.find_first_of("_-.@");
  const std::string lang = s.substr(0, cut);
  // "zh_TW.UTF-8" gives lang "zh" and rest "tw.utf-8", hence the prefix tests below.
  const std::string rest = cut == std::string::npos ? "" : s.substr(cut + 1);
  if (lang == "zh") {
    // A script tag comes before the region, so "zh-Hans-HK" is not caught by "hk" here and ends as
    // Simplified.
    if (rest.rfind("hant", 0) == 0 || rest.rfind("tw", 0) == 0 || rest.rfind("hk", 0) == 0 || rest.rfind("mo", 0) == 0)
      return L::ChineseTraditional;
    if (rest.rfind("hans", 0) == 0 || rest.rfind("cn", 0) == 0 || rest.rfind("sg", 0) == 0) return L::ChineseSimplified;
    return L::Chinese;
  }
  for (const auto& [code, language] : kIso)
    if (lang == code) return language;
  return std::nullopt;
}

std::optional<SystemLanguage> g_Override;
}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
  const int i = static_cast<int>(language);
  return i >= 0 && i < kSystemLanguageCount ? kNames[i] : "Unknown";
}

// The text "Unknown" matches a code name, so it returns that code and not nullopt.
std::optional<SystemLanguage> TryParseLanguage(const std::string& text) {
  const std::string lower = Lower(text);
  for (int i = 0; i < kSystemLanguageCount; ++i)
    if (lower == Lower(kNames[i])) return static_cast<SystemLanguage>(i);
  return FromLocale(text);
}

SystemLanguage ParseLanguage(const std::string& text) { return TryParseLanguage(text).value_or(L::Unknown); }

// In the browser SDL answers from navigator.languages, so the page needs nothing of its own.
SystemLanguage DetectSystemLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return L::English;     // LANG=C and friends name no language
  SystemLanguage result = L::English;  // nor do an empty list and LANG=POSIX
  // SDL ends the list with an entry whose language is null, so an empty list stops at the first
  // test.
  if (locales[0].language && Lower(locales[0].language) != "posix" && Lower(locales[0].language) != "c") {
    std::string tag = locales[0].language;
    // The country decides the Chinese variant: "zh" with "TW" becomes "zh_TW", Traditional.
    if (locales[0].country) tag += std::string("_") + locales[0].country;
    // A named language outside the tables gives Unknown, not the English default.
    result = ParseLanguage(tag);
  }
  SDL_free(locales);
  return result;
}

SystemLanguage Language::Current() {
  if (g_Override) return *g_Override;
  // Initialised on the first call without an override; later changes to the system language go
  // unseen.
  static const SystemLanguage detected = DetectSystemLanguage();
  return detected;
}

void Language::SetOverride(std::optional<SystemLanguage> language) { g_Override = language; }

}  // namespace platform
