/*
 * Looks words up by id in the current language's table, then in the English one, and remembers the
 * player's language. The lookups read shared static tables; Install and a real switch of language
 * raise the generation, which tells composed texts that they are stale. Chosen only reads the
 * setting, so its result takes effect once passed to SetCurrent or Choose. Install has to run
 * before those two, because both ignore a language without a table.
 */
#include "frontend/Texts.h"

#include <algorithm>

#include "frontend/LocalizedText.h"
#include "match/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"

namespace game {

using platform::SystemLanguage;

namespace {
const Texts::Table* TableOf(const std::vector<Texts::Table>& tables, SystemLanguage language) {
  for (const Texts::Table& t : tables)
    if (t.language == language) return &t;
  return nullptr;
}
}  // namespace

void Texts::Install(std::vector<Table> tables) {
  // Frees the old tables, so a reference from Get or a pointer from TableOf must not be kept
  // across this call.
  s_Tables = std::move(tables);
  if (!Has(s_Current)) s_Current = SystemLanguage::English;
  ++s_Generation;
}

bool Texts::Has(SystemLanguage language) { return TableOf(s_Tables, language) != nullptr; }

const std::string& Texts::Get(std::string_view id) {
  for (const Table* t : {TableOf(s_Tables, s_Current), TableOf(s_Tables, SystemLanguage::English)}) {
    if (!t) continue;
    if (auto it = t->texts.find(id); it != t->texts.end()) return it->second;
  }
  // Kept so the reference stays valid; only ids the tables lack land here.
  static thread_local std::map<std::string, std::string, std::less<>> missing;
  // Map nodes do not move, so adding further ids leaves the references handed out earlier valid.
  return missing.try_emplace(std::string(id), std::string(id)).first->second;
}

std::string Texts::Format(std::string_view id, const std::vector<std::string>& args) {
  std::string out = Get(id);
  size_t index = 0;
  for (const std::string& arg : args) {
    std::string mark(1, '{');
    mark += std::to_string(index++);
    mark += '}';
    // The search resumes after the inserted argument, so an argument containing its own mark is
    // not expanded again without end.
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + arg.size()))
      out.replace(at, mark.size(), arg);
  }
  return out;
}

std::string Texts::Ordinal(int n) {
  const int tens = n % 100, ones = n % 10;
  std::string id = "ordinal";
  // For 112, tens is 12 and the plain id stays; for 22, tens is 22 and ones is 2, which gives
  // "ordinal.2".
  if ((tens < 11 || tens > 13) && ones >= 1 && ones <= 3) {
    id += '.';
    id += static_cast<char>('0' + ones);
  }
  return Format(id, {std::to_string(n)});
}

void Texts::SetCurrent(SystemLanguage language) {
  if (!Has(language) || language == s_Current) return;
  s_Current = language;
  ++s_Generation;
}

SystemLanguage Texts::Chosen() {
  const SystemLanguage device = platform::Language::Current();
  const SystemLanguage fallback = Has(device) ? device : SystemLanguage::English;
  // Checked first so that a player who has never chosen a language causes no warning.
  if (!platform::Settings::HasKey(StoredKeys::kLanguage)) return fallback;
  // A value of another kind reads as the default given; no language is called this.
  const std::string stored = platform::Settings::GetString(StoredKeys::kLanguage, "\x01");
  const auto language = platform::TryParseLanguage(stored);
  if (language && Has(*language)) return *language;
  platform::Log::Warning(std::string("settings: '") + StoredKeys::kLanguage + "' names no language of the game; " +
                         platform::SystemLanguageName(fallback) + " is used");
  return fallback;
}

void Texts::Choose(SystemLanguage language, platform::Scene& scene) {
  if (!Has(language)) return;
  SetCurrent(language);
  platform::Settings::SetString(StoredKeys::kLanguage, platform::SystemLanguageName(language));
  platform::Settings::Save();
  for (LocalizedText* l : scene.FindObjectsOfType<LocalizedText>(true)) l->Relabel();
}

}  // namespace game
