/*
 * Reads the bots' name list and joins its non-blank lines with line feeds. Load gets the text
 * through JsonFile and refuses a list without names.
 */
#include "content/NicknameList.h"

#include "content/ContentError.h"
#include "content/JsonFile.h"

namespace game {

std::string NicknameList::Parse(const std::string& text) {
  std::string names;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.find_first_not_of(" \t\r") != std::string::npos) {
      if (!names.empty()) names += '\n';
      names += line;
    }
    // With no line feed left, `end` is the text's size, so this steps past it and ends the loop.
    start = end + 1;
  }
  return names;
}

std::string NicknameList::Load(const std::filesystem::path& file) {
  std::string names = Parse(JsonFile::ReadText(file));
  if (names.empty()) throw ContentError(file.string(), "file", "holds no names (only blank lines)");
  return names;
}

}  // namespace game
