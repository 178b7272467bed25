#pragma once
#include <stdexcept>
#include <string>

namespace game {

/// A content file that cannot be used: names the file, the entry and what was expected.
/// Start-up stops with its message.
class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& entry, const std::string& problem)
      : std::runtime_error(file + ": " + entry + ": " + problem) {}
};

}  // namespace game
