#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Text;
}

namespace game {

/// Keeps a fixed label in the current language: the text of `id`, set now and again at every
/// change of language.
class LocalizedText : public platform::Component {
 public:
  std::string id;
  /// What fills the text's "{0}", "{1}"…
  std::vector<std::string> args;
  platform::Ref<platform::Text> text;

  /// Labels `t` with the text of `id` and keeps it so; returns `t`.
  static platform::Text* On(platform::Text* t, const std::string& id, std::vector<std::string> args = {});
  /// Gives `t` another id (its LocalizedText when it has one, else a new one).
  static void Relabel(platform::Text* t, const std::string& id, std::vector<std::string> args = {});
  void Relabel();
};

}  // namespace game
