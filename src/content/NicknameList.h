#pragma once
#include <filesystem>
#include <string>

namespace game {

/// The bots' nickname list file: one name a line. Blank lines (empty or only spaces, tabs
/// and carriage returns) are not names, so no bot ever races under an empty name.
class NicknameList {
 public:
  /// The names of `text`, one a line, blank lines left out, no closing line feed.
  static std::string Parse(const std::string& text);
  /// Parse of the file's text; a file that cannot be read or holds no names is a ContentError.
  static std::string Load(const std::filesystem::path& file);
};

}  // namespace game
