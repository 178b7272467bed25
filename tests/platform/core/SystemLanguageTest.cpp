/*
 * Checks how locale tags and language names become SystemLanguage codes and how the current
 * language is chosen. ParseLanguage answers Unknown for text it cannot place, while
 * TryParseLanguage returns an empty optional. Language::Current gives the override if one is set
 * and otherwise agrees with DetectSystemLanguage, which reads the locale variables. Override and
 * environment are shared by the whole process, so the tests that change them clear or restore
 * them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SystemLanguage.h"

using platform::SystemLanguage;
using L = platform::SystemLanguage;

namespace {

struct LanguageCase {
  const char* text;
  SystemLanguage expected;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class ParseLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ParseLanguage, MapsLocalesAndNamesToTheCodes) {
  EXPECT_EQ(platform::ParseLanguage(GetParam().text), GetParam().expected) << "'" << GetParam().text << "'";
}

// Case is ignored, "_" and "-" both separate, and an encoding or "@" suffix is dropped. Older tags
// such as "iw" share a code with their successors, and "hr" and "sr" share one as well. Chinese is
// split by script or region: Hans and CN give Simplified, Hant, TW and HK Traditional, and a bare
// "zh" neither.
INSTANTIATE_TEST_SUITE_P(
    Core, ParseLanguage,
    ::testing::Values(LanguageCase{"en", L::English}, LanguageCase{"en_US.UTF-8", L::English},
                      LanguageCase{"EN-gb", L::English}, LanguageCase{"de@euro", L::German},
                      LanguageCase{"pt_BR", L::Portuguese}, LanguageCase{"nb_NO", L::Norwegian},
                      LanguageCase{"nn", L::Norwegian}, LanguageCase{"iw", L::Hebrew}, LanguageCase{"he_IL", L::Hebrew},
                      LanguageCase{"in", L::Indonesian}, LanguageCase{"hr_HR", L::SerboCroatian},
                      LanguageCase{"sr-Latn", L::SerboCroatian}, LanguageCase{"eu_ES", L::Basque},
                      LanguageCase{"fo", L::Faroese}, LanguageCase{"zh", L::Chinese},
                      LanguageCase{"zh_CN", L::ChineseSimplified}, LanguageCase{"zh-Hans-SG", L::ChineseSimplified},
                      LanguageCase{"zh_TW", L::ChineseTraditional}, LanguageCase{"zh-Hant", L::ChineseTraditional},
                      LanguageCase{"zh_HK", L::ChineseTraditional}, LanguageCase{"English", L::English},
                      LanguageCase{"serbocroatian", L::SerboCroatian},
                      LanguageCase{"CHINESETRADITIONAL", L::ChineseTraditional}, LanguageCase{"xx", L::Unknown},
                      LanguageCase{"", L::Unknown}, LanguageCase{"C", L::Unknown}, LanguageCase{"POSIX", L::Unknown},
                      LanguageCase{"Klingon", L::Unknown}, LanguageCase{"_US", L::Unknown}));

TEST(SystemLanguage, EveryCodeNameParsesBackToItsCode) {
  // Relies on the codes running without gaps from 0, with Unknown as the last, as checked below.
  for (int i = 0; i < platform::kSystemLanguageCount; ++i) {
    const auto code = static_cast<SystemLanguage>(i);
    EXPECT_EQ(platform::ParseLanguage(platform::SystemLanguageName(code)), code) << i;
  }
  EXPECT_STREQ(platform::SystemLanguageName(L::English), "English");
  EXPECT_EQ(static_cast<int>(L::Unknown), platform::kSystemLanguageCount - 1);
}

TEST(SystemLanguage, TryParseTellsUnknownTextFromTheUnknownCode) {
  EXPECT_FALSE(platform::TryParseLanguage("xx").has_value());
  EXPECT_EQ(platform::TryParseLanguage("Unknown"), L::Unknown);
  EXPECT_EQ(platform::TryParseLanguage("fr_CA"), L::French);
}

TEST(SystemLanguage, OverrideWinsOverTheSystem) {
  platform::Language::SetOverride(L::Japanese);
  EXPECT_EQ(platform::Language::Current(), L::Japanese);
  platform::Language::SetOverride(std::nullopt);
  // Compared with the detection rather than a fixed language, since the result depends on the
  // machine.
  EXPECT_EQ(platform::Language::Current(), platform::DetectSystemLanguage());
}

TEST(SystemLanguage, DetectionReadsTheLocaleAndFallsBackToEnglishWhenItNamesNone) {
  struct Case {
    const char* lang;
    SystemLanguage expected;
  };
  // The locale variables as they were, put back at the end.
  struct Saved {
    // An empty optional marks a variable that was not set, so that it is removed again instead of
    // being set to an empty text.
    std::vector<std::pair<std::string, std::optional<std::string>>> vars;
    ~Saved() {
      for (const auto& [name, value] : vars)
        value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
  } saved;
  // All four are cleared so that LANG alone decides below. Each value is copied first, as the
  // pointer from getenv may not survive unsetenv.
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"}) {
    const char* value = std::getenv(v);
    saved.vars.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
    ::unsetenv(v);
  }
  // "C" and "POSIX" name no language and give English here, though ParseLanguage maps them to
  // Unknown, so the fallback belongs to the detection. "xx_YY" does name a language, only not a
  // known one, and stays Unknown.
  for (const Case& c :
       {Case{"fr_FR.UTF-8", L::French}, Case{"zh_TW.UTF-8", L::ChineseTraditional}, Case{"C", L::English},
        Case{"C.UTF-8", L::English}, Case{"POSIX", L::English}, Case{"", L::English}, Case{"xx_YY", L::Unknown}}) {
    ::setenv("LANG", c.lang, 1);
    EXPECT_EQ(platform::DetectSystemLanguage(), c.expected) << "LANG=" << c.lang;
  }
}

}  // namespace
