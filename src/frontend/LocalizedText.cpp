/*
 * Stores a text id and its arguments beside a label, so the label can be formatted again later.
 */
#include "frontend/LocalizedText.h"

#include <utility>

#include "frontend/Texts.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace game {

// Adds a component on every call; a label that may already have one goes through the static
// Relabel instead.
platform::Text* LocalizedText::On(platform::Text* t, const std::string& id, std::vector<std::string> args) {
  if (!t) return t;
  auto* l = t->gameObject().AddComponent<LocalizedText>();
  l->id = id;
  l->args = std::move(args);
  l->text = t;
  l->Relabel();
  return t;
}

void LocalizedText::Relabel(platform::Text* t, const std::string& id, std::vector<std::string> args) {
  if (!t) return;
  LocalizedText* l = t->gameObject().GetComponent<LocalizedText>();
  if (!l) {
    On(t, id, std::move(args));
    return;
  }
  l->id = id;
  l->args = std::move(args);
  l->Relabel();
}

// Formats from the stored id and arguments.
void LocalizedText::Relabel() {
  if (platform::Text* t = text.Get()) t->SetText(Texts::Format(id, args));
}

}  // namespace game
