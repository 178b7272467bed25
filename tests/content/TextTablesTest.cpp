/*
 * Covers the game's words from the table files on disk to the finished text: loading and checking
 * tables, choosing a language, then looking words up and filling them in. The loading tests use
 * either the shipped folder or small folders written to hold one fault each. The language tests
 * first install the shipped tables into Texts. Tables, current language, settings store and device
 * override are all reached through static calls and outlast a test, so the language tests set up
 * what they rely on and put the override and the language back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/ContentError.h"
#include "content/TextTables.h"
#include "frontend/Texts.h"
#include "platform/core/Settings.h"
#include "platform/core/SystemLanguage.h"
#include "platform/render/Font.h"

namespace {

namespace fs = std::filesystem;
using platform::SystemLanguage;

const fs::path kShipped = fs::path(TUMBLEMATES_ASSETS_DIR) / "texts";

// A folder of table files, fresh for each case.
fs::path Folder(const std::vector<std::pair<std::string, std::string>>& files) {
  // The path is the same on every call, so the last case's files must go first: an en2.json left
  // behind would lie beside the next case's en.json.
  const fs::path dir = fs::temp_directory_path() / "tm_text_tables";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the caller loads the folder.
  for (const auto& [name, text] : files) std::ofstream(dir / name) << text;
  return dir;
}

// The texts are spliced in as raw JSON members, unescaped, so a case can also give a wrong type:
// "a": 3 becomes "texts": {"a": 3}.
std::string Table(const std::string& language, const std::string& texts) {
  return R"({"language": ")" + language + R"(", "name": "X", "texts": {)" + texts + "}}";
}

// Two ids are enough for the faults below: another language can leave out 'b', or keep it and lose
// one of its two places.
const std::string kEnglish = Table("English", R"("a": "PLAY", "b": "{0} of {1}")");

TEST(TextTables, ShippedTablesLoadWithEnglishFirstAndEveryGlyphInTheFont) {
  const auto tables = game::TextTables::Load(kShipped);
  ASSERT_GE(tables.size(), 2u);
  EXPECT_EQ(tables[0].language, SystemLanguage::English);
  const std::shared_ptr<platform::Font> font = platform::Font::Default();
  ASSERT_NE(font, nullptr) << "the default font is installed on this machine";
  for (const auto& t : tables)
    for (const auto& [id, text] : t.texts) {
      // NextCodepoint moves i past the character it returns, so the loop has no step of its own
      // and a character of several bytes is checked once.
      size_t i = 0;
      while (i < text.size()) {
        const char32_t c = platform::Font::NextCodepoint(text, i);
        EXPECT_TRUE(font->HasGlyph(c)) << platform::SystemLanguageName(t.language) << " '" << id << "': U+" << std::hex
                                       << static_cast<unsigned>(c) << " is not in the font";
      }
    }
}

TEST(TextTables, BadTablesStopWithAMessageNamingFileAndEntry) {
  const struct {
    std::vector<std::pair<std::string, std::string>> files;
    std::string said;
  } cases[] = {
      {{{"es.json", Table("Spanish", R"("a": "JUGAR", "b": "{0} de {1}")")}}, "texts: folder: holds no English table"},
      {{{"en.json", kEnglish}, {"es.json", Table("Spanish", R"("a": "JUGAR")")}}, "es.json: texts: 'b' is missing"},
      {{{"en.json", kEnglish}, {"es.json", Table("Spanish", R"("a": "JUGAR", "b": "{0} de 16")")}},
       "es.json: texts 'b': must fill in the same places as English"},
      {{{"en.json", kEnglish}, {"es.json", Table("Spanish", R"("a": "JUGAR", "b": "{0} de {1}", "c": "?")")}},
       "es.json: texts 'c': is not an id English has"},
      {{{"en.json", kEnglish}, {"xx.json", Table("Klingon", R"("a": "x", "b": "{0}{1}")")}},
       "xx.json: language: 'Klingon' is not a language name"},
      {{{"en.json", kEnglish}, {"en2.json", kEnglish}}, "en2.json: language: English is also in en.json"},
      {{{"en.json", Table("English", R"("a": 3)")}}, "en.json: texts 'a': must be a text"},
      {{{"en.json", Table("English", R"("a": "")")}}, "en.json: texts 'a': must not be empty"},
      {{{"en.json", R"({"language": "English", "name": "X"})"}}, "en.json: table: missing field 'texts'"},
      {{{"en.json", "[1, 2]"}}, "en.json: file: must be an object"},
  };
  // A wrongly accepted folder is recorded as a failure without ending the test, so the remaining
  // cases still run.
  for (const auto& c : cases) {
    const fs::path dir = Folder(c.files);
    try {
      game::TextTables::Load(dir);
      ADD_FAILURE() << "accepted; expected: " << c.said;
    } catch (const game::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
  }
}

// The language follows the stored choice, else the device, else English; bad stored values
// read as that default.
TEST(TextTables, TheLanguageIsTheStoredOneElseTheDevicesElseEnglish) {
  // The choice depends on which tables are installed: Japanese is a valid language, but without a
  // table it gives way to English.
  game::Texts::Install(game::TextTables::Load(kShipped));
  const struct {
    SystemLanguage device;
    const char* stored;  // null: no key; "#3": the number 3
    SystemLanguage expected;
  } cases[] = {
      {SystemLanguage::Spanish, nullptr, SystemLanguage::Spanish},
      {SystemLanguage::Japanese, nullptr, SystemLanguage::English},  // a language the game does not have
      {SystemLanguage::English, "Spanish", SystemLanguage::Spanish},
      {SystemLanguage::Spanish, "English", SystemLanguage::English},
      {SystemLanguage::Spanish, "Klingon", SystemLanguage::Spanish},
      {SystemLanguage::English, "Japanese", SystemLanguage::English},
      {SystemLanguage::Spanish, "#3", SystemLanguage::Spanish},
  };
  for (const auto& c : cases) {
    // A new empty store for each case, so that a case with no key does not read the language
    // stored by the one before.
    platform::Settings::Store().OpenInMemory();
    platform::Language::SetOverride(c.device);
    if (c.stored && c.stored[0] == '#') {
      platform::Settings::SetInt("language", 3);
    } else if (c.stored) {
      platform::Settings::SetString("language", c.stored);
    }
    EXPECT_EQ(game::Texts::Chosen(), c.expected) << (c.stored ? c.stored : "(none)");
  }
  platform::Language::SetOverride(std::nullopt);
}

TEST(TextTables, WordsAreLookedUpFilledInAndFallBackToTheirId) {
  game::Texts::Install(game::TextTables::Load(kShipped));
  game::Texts::SetCurrent(SystemLanguage::English);
  EXPECT_EQ(game::Texts::Get("pause.resume"), "RESUME");
  // Arguments go in by position: "6th" takes the place of {0} and "16" that of {1}.
  EXPECT_EQ(game::Texts::Format("podium.place", {game::Texts::Ordinal(6), "16"}), "6th of 16");
  EXPECT_EQ(game::Texts::Get("no.such.id"), "no.such.id");
  game::Texts::SetCurrent(SystemLanguage::Spanish);
  EXPECT_EQ(game::Texts::Get("pause.resume"), "SEGUIR");
  EXPECT_EQ(game::Texts::Format("podium.place", {game::Texts::Ordinal(6), "16"}), "6.º de 16");
  game::Texts::SetCurrent(SystemLanguage::Japanese);  // no table: stays
  EXPECT_EQ(game::Texts::Current(), SystemLanguage::Spanish);
  game::Texts::SetCurrent(SystemLanguage::English);
}

}  // namespace
