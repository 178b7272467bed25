/*
 * Reads the game's text tables from a folder of JSON files and hands them on once they agree with
 * English. Load takes the .json files in path order, turns each into a table through LoadFile,
 * refuses a second file for the same language, moves English to the front and compares the other
 * tables with it. The checks here throw ContentError at the first problem, so a caller gets the
 * full set or none.
 */
#include "content/TextTables.h"

#include <algorithm>
#include <regex>
#include <set>

#include "content/ContentError.h"
#include "content/JsonFile.h"

namespace game {

namespace fs = std::filesystem;
using platform::SystemLanguage;

namespace {
// The "{0}", "{1}"… a text is filled in with; a translation must keep each of them.
std::multiset<std::string> Places(const std::string& text) {
  static const std::regex place(R"(\{[0-9]+\})");
  // A multiset counts repeats but ignores order: "{1} of {0}" matches "{0} of {1}", while a single
  // "{0}" does not match "{0} {0}".
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), place); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

void SameIdsAsEnglish(const Texts::Table& english, const Texts::Table& t, const std::string& file) {
  for (const auto& [id, text] : english.texts) {
    auto it = t.texts.find(id);
    if (it == t.texts.end()) throw ContentError(file, "texts", "'" + id + "' is missing (English has it)");
    if (Places(it->second) != Places(text))
      throw ContentError(file, "texts '" + id + "'", "must fill in the same places as English ('" + text + "')");
  }
  // The loop above finds ids missing from t; this one finds extras, such as a misspelt id.
  for (const auto& [id, text] : t.texts)
    if (!english.texts.count(id)) throw ContentError(file, "texts '" + id + "'", "is not an id English has");
}
}  // namespace

Texts::Table TextTables::LoadFile(const fs::path& path) {
  const std::string file = path.filename().string();
  const nlohmann::json j = JsonFile::Load(path);
  if (!j.is_object()) throw ContentError(file, "file", "must be an object");
  Texts::Table t;
  const std::string language = JsonFile::String(file, j, "language", "table");
  const auto parsed = platform::TryParseLanguage(language);
  if (!parsed || *parsed == SystemLanguage::Unknown)
    throw ContentError(file, "language", "'" + language + "' is not a language name such as English or Spanish");
  t.language = *parsed;
  t.name = JsonFile::String(file, j, "name", "table");
  if (t.name.empty()) throw ContentError(file, "name", "must not be empty");
  const nlohmann::json& texts = JsonFile::Field(file, j, "texts", "table");
  if (!texts.is_object()) throw ContentError(file, "texts", "must be an object of id: text");
  for (const auto& [id, value] : texts.items()) {
    if (!value.is_string()) throw ContentError(file, "texts '" + id + "'", "must be a text");
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty()) throw ContentError(file, "texts '" + id + "'", "must not be empty");
    t.texts.emplace(id, text);
  }
  return t;
}

std::vector<Texts::Table> TextTables::Load(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With ec given, a folder that cannot be opened yields no entries instead of throwing, and Load
  // then ends at the missing English table error.
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting makes the result and the file blamed for a duplicate
  // language the same on every run.
  std::sort(files.begin(), files.end());
  std::vector<Texts::Table> tables;
  // names[i] is the file of tables[i], so both lists must grow and swap together.
  std::vector<std::string> names;
  for (const fs::path& f : files) {
    Texts::Table t = LoadFile(f);
    for (size_t i = 0; i < tables.size(); ++i)
      if (tables[i].language == t.language)
        throw ContentError(f.filename().string(), "language",
                           std::string(platform::SystemLanguageName(t.language)) + " is also in " + names[i]);
    names.push_back(f.filename().string());
    tables.push_back(std::move(t));
  }
  auto english = std::find_if(tables.begin(), tables.end(),
                              [](const Texts::Table& t) { return t.language == SystemLanguage::English; });
  if (english == tables.end()) throw ContentError("texts", "folder", "holds no English table");
  std::iter_swap(tables.begin(), english);
  // The iterator still marks English's old position after the swap above: with de, en, es it is 1,
  // and both lists become en, de, es.
  std::swap(names[0], names[static_cast<size_t>(english - tables.begin())]);
  for (size_t i = 1; i < tables.size(); ++i) SameIdsAsEnglish(tables[0], tables[i], names[i]);
  return tables;
}

}  // namespace game
