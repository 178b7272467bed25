/*
 * Forwards a tap on a flag, with the tapped item, to its country screen.
 */
#include "frontend/SelectCountryItem.h"

#include "frontend/SelectCountryCanvas.h"

namespace game {

void SelectCountryItem::Click() {
  if (SelectCountryCanvas* canvas = selectCountryCanvas.Get()) canvas->OnCountryItemClicked(*this);
}

}  // namespace game
