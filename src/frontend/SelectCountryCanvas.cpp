/*
 * Lets the player choose a country by clicking its flag. A click turns the flag into a catalogue
 * index, stores it, updates the main menu's picture and then moves the mark. RefreshMarks works
 * the marks out afresh from currentPlayerCountry, so it has to run after that index changes and
 * again whenever the screen is shown.
 */
#include "frontend/SelectCountryCanvas.h"

#include <algorithm>

#include "frontend/MainMenuCanvas.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/SelectCountryItem.h"
#include "frontend/UIManager.h"
#include "match/Countries.h"
#include "match/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/ui/Image.h"

namespace game {

void SelectCountryCanvas::Show() {
  if (platform::GameObject* bg = background.Get()) bg->SetActive(true);
  for (auto& r : rects)
    if (RectTransformLerp* l = r.Get()) l->Show();
  RefreshMarks();
  UIManager::ScreenShown("countries");
}

void SelectCountryCanvas::Hide() {
  if (platform::GameObject* bg = background.Get()) bg->SetActive(false);
  for (auto& r : rects)
    if (RectTransformLerp* l = r.Get()) l->Hide();
}

void SelectCountryCanvas::OnCountryItemClicked(SelectCountryItem& sender) {
  Countries* countries = Countries::Instance;
  platform::Image* img = sender.countryImg.Get();
  if (!countries || !img) return;
  const auto& all = countries->allSprites;
  const auto it = std::find(all.begin(), all.end(), img->sprite);
  if (it == all.end()) return;  // a flag outside the catalogue has no index to store
  // The index is the flag's position in allSprites, so the third flag is stored as 2; reordering
  // the catalogue would change what a stored number means.
  countries->currentPlayerCountry = static_cast<int>(it - all.begin());
  platform::Settings::SetInt(StoredKeys::kPlayerCountry, countries->currentPlayerCountry);
  platform::Settings::Save();
  if (UIManager* ui = UIManager::Instance)
    if (MainMenuCanvas* menu = ui->mainMenuCanvas.Get()) menu->RefreshCountry(img->sprite);
  RefreshMarks();
}

void SelectCountryCanvas::RefreshMarks() {
  Countries* countries = Countries::Instance;
  if (!countries) return;
  const auto current = countries->Flag(countries->currentPlayerCountry);
  for (auto& ref : countryItems) {
    SelectCountryItem* item = ref.Get();
    if (!item) continue;
    platform::Image* img = item->countryImg.Get();
    // The current flag must exist too; otherwise a cell with an empty sprite would equal an empty
    // current flag and be marked.
    if (platform::GameObject* mark = item->select.Get()) mark->SetActive(img && current && img->sprite == current);
  }
}

}  // namespace game
