/*
 * Ties the stored nickname and country to the menu's widgets and slides the panels as a group.
 * Awake hooks the end of editing to SaveNickname, and Start fills the field and the flag from what
 * is stored. A missing widget skips only the display, while loading and storing still happen.
 */
#include "frontend/MainMenuCanvas.h"

#include "frontend/RectTransformLerp.h"
#include "match/Countries.h"
#include "match/StoredKeys.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

namespace game {

void MainMenuCanvas::Awake() {
  if (platform::InputField* field = nicknameInput.Get()) {
    platform::Ref<MainMenuCanvas> self(this);
    field->onEndEdit.AddListener([self](const std::string& text) {
      if (MainMenuCanvas* menu = self.Get()) menu->SaveNickname(text);
    });
  }
}

void MainMenuCanvas::Start() {
  RefreshNickname();
  RefreshCountry();
}

void MainMenuCanvas::SaveNickname(const std::string& newNickname) {
  platform::Settings::SetString(StoredKeys::kNickname, newNickname);
  platform::Settings::Save();
}

void MainMenuCanvas::RefreshNickname() {
  platform::InputField* field = nicknameInput.Get();
  // Tests for the key, not its content, so a nickname saved as empty text stays empty instead of
  // being replaced by a generated one.
  if (platform::Settings::HasKey(StoredKeys::kNickname)) {
    // A hand-edited file may hold anything: show it safely, cut to the field.
    if (field)
      field->SetText(platform::Utf8ForDisplay(platform::Settings::GetString(StoredKeys::kNickname), kNicknameLimit));
    return;
  }
  const std::string generated = "Tumblemate #" + std::to_string(platform::Random::Range(1000, 9999));
  // Stored even without an input field, because the player-search screen reads the nickname from
  // the settings.
  platform::Settings::SetString(StoredKeys::kNickname, generated);
  platform::Settings::Save();
  if (field) field->SetText(generated);
}

void MainMenuCanvas::RefreshCountry() {
  Countries* c = countries.Get();
  if (!c) return;
  // Has to come before the lookup below, which reads currentPlayerCountry; if that index yields no
  // flag, the picture stays as it was.
  c->LoadPlayerCountry();
  if (auto flag = c->Flag(c->currentPlayerCountry)) RefreshCountry(std::move(flag));
}

void MainMenuCanvas::RefreshCountry(std::shared_ptr<platform::Sprite> sprite) {
  if (platform::Image* img = playerCountryImg.Get()) img->sprite = std::move(sprite);
}

void MainMenuCanvas::Show() {
  for (auto& r : rects)
    if (RectTransformLerp* l = r.Get()) l->Show();
}

void MainMenuCanvas::Hide() {
  for (auto& r : rects)
    if (RectTransformLerp* l = r.Get()) l->Hide();
}

}  // namespace game
