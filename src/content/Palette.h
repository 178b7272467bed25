#pragma once
#include <string>

#include "platform/core/Math.h"

namespace game {

/// The candy colours of the game, by name (course files name them).
class Palette {
 public:
  /// The colour of a name ("pink", "mint", …); unknown names give a light grey.
  static platform::Vec4 Get(const std::string& name);
  static bool Has(const std::string& name);
  /// Every name, for messages: "butter, coral, …".
  static std::string Names();
};

}  // namespace game
