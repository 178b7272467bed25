/*
 * Builds the skin and country selection screens in code and wires their buttons. Each builder
 * loads a stored layout for as many cells as there are sprites, fits a grid into its panel and
 * places one instance of a cell template per layout entry. The templates create a cell's parts and
 * click handler, while the builders fill in what differs from cell to cell, such as the sprite and
 * the owning screen. The sprite lists and the skin price are read during the build, so the
 * SkinsManager and Countries must be filled before it starts.
 */
#include "content/SelectionScreens.h"

#include <algorithm>
#include <string>

#include "content/CanvasKit.h"
#include "content/Layers.h"
#include "content/Palette.h"
#include "content/SelectionLayout.h"
#include "content/UISprites.h"
#include "cosmetics/SkinsManager.h"
#include "frontend/FitInParent.h"
#include "frontend/LocalizedText.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/SelectCountryCanvas.h"
#include "frontend/SelectCountryItem.h"
#include "frontend/SelectSkinCanvas.h"
#include "frontend/UIManager.h"
#include "frontend/UISelectSkinItem.h"
#include "match/Countries.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::GameObject;
using platform::RectTransform;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// A grid container whose top-left corner is the layout's origin, scaled down when the
// cells would not fit the room between `top` and `bottom` (from the panel's top, downward)
// and centred across the panel.
RectTransform* Grid(platform::Scene& s, RectTransform* parent, const SelectionLayout& layout, float top, float bottom,
                    float width) {
  // Positions run y up from the top-left corner, so lower rows have negative y and the sign is
  // flipped to get a depth. A 230 by 250 cell at (240, -260) needs an extent of at least 470 by
  // 510.
  Vec2 extent(0.0f);
  for (const SelectionLayout::Cell& c : layout.cells)
    extent = glm::max(extent, Vec2(c.position.x + layout.cellSize.x, -c.position.y + layout.cellSize.y));
  const float room = bottom - top;
  // The 1.0 in the list means the grid only ever shrinks. With a room of 1240, cells reaching 1550
  // down give 1240 / 1550 = 0.8. Raising the extent to at least 1 avoids a division by zero when
  // the layout has no cells.
  const float scale = std::min({1.0f, room / std::max(extent.y, 1.0f), width / std::max(extent.x, 1.0f)});
  RectTransform* grid = platform::CreateUIObject(s, "Grid", parent);
  // The anchor is the middle of the panel's top edge but the pivot is the grid's left corner, so
  // the grid moves left by half its scaled width: an extent of 1000 at scale 0.8 gives -400. The
  // size stays unscaled because the local scale below shrinks it.
  grid->Set(Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, 1.0f), Vec2(-extent.x * scale * 0.5f, -top), extent);
  grid->SetLocalScale(Vec3(scale, scale, 1.0f));
  return grid;
}

// Instantiates a cell template and puts it at its layout position inside the grid. Item must be a
// component that the template's builder adds to the root object, because the result is used as
// that component and its RectTransform is looked up on the same object.
template <class Item>
Item* PlaceCell(platform::Scene& s, const platform::Template& cell, RectTransform& grid, const SelectionLayout& layout,
                const SelectionLayout::Cell& c) {
  auto* item = s.Instantiate<Item>(cell, Vec3(0.0f), platform::IdentityQuat());
  RectTransform* r = item->gameObject().template GetComponent<RectTransform>();
  r->SetParent(&grid, false);
  // Anchors and pivot all sit at the top-left corner, the origin of the layout's positions, so
  // c.position can be used unchanged. The layout's cell size replaces the one the template set,
  // which keeps the cells in step with the extent that Grid computed.
  r->Set(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f), c.position, layout.cellSize);
  // Done after instantiation so that the images and labels the template created get the UI layer
  // too.
  item->gameObject().SetLayerRecursively(Layers::kUI);
  return item;
}

// ---- the skin screen ----

SelectSkinCanvas* BuildSkinScreen(platform::Scene& s, UIManager& ui, SkinsManager& skins,
                                  const std::filesystem::path& assets) {
  // A lower value than the game canvas (10), unlike the country screen's 11, so the counters there
  // stay in front of this screen.
  RectTransform* root = CanvasKit::Root(s, "SelectSkinCanvas", 7);
  auto* screen = root->gameObject().AddComponent<SelectSkinCanvas>();
  // Below the coin counter, which joins this screen while it is open.
  RectTransformLerp* panel = CanvasKit::Slider(s, root, "SkinsPanel", Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 40),
                                               Vec2(0, -1800), Vec2(1040, 1620), false, 0.45f);
  // Of the slider's two positions, the second puts the foot of the 1620-tall panel at -1800, so
  // its top edge ends 180 below the bottom of the canvas.
  RectTransform& p = CanvasKit::RectOf(*panel);
  p.gameObject().AddComponent<FitInParent>()->m_Rect = &p;
  CanvasKit::Panel(p, Vec4(0.16f, 0.13f, 0.32f, 1.0f));  // opaque: the menu must not show through
  RectTransform* title =
      CanvasKit::Rect(s, "Title", &p, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -24), Vec2(900, 110));
  CanvasKit::Say(CanvasKit::Label(s, title, "", 90, Palette::Get("butter"), 9.0f), "skins.title");

  // The layout must hold exactly one cell per skin sprite. Adding a skin without regenerating
  // skin_cells.json makes Load throw here, before any cell is placed.
  const int count = static_cast<int>(skins.m_SkinSprites.size());
  const SelectionLayout layout = SelectionLayout::Load(assets / "ui" / "skin_cells.json", count);
  // Between the title and the buttons (their tops stand 195 above the panel's foot).
  RectTransform* grid = Grid(s, &p, layout, 150.0f, 1620.0f - 230.0f, 976.0f);
  // Sized up front because the loop stores each item by skin index, whatever the order of the
  // cells in the file. Load guarantees that the indices cover 0 to count - 1 once each, so every
  // access stays in range and each slot gets its own item.
  screen->skinItems.resize(static_cast<size_t>(count));
  const platform::Template cell = SelectionScreens::SkinCell();
  for (const SelectionLayout::Cell& c : layout.cells) {
    auto* item = PlaceCell<UISelectSkinItem>(s, cell, *grid, layout, c);
    item->m_SkinIdx = c.index;
    item->selectSkinCanvas = screen;
    if (platform::Image* img = item->skinImg.Get()) img->sprite = skins.m_SkinSprites[static_cast<size_t>(c.index)];
    screen->skinItems[static_cast<size_t>(c.index)] = item;
  }

  // Random unlock: its alpha tells whether it can be afforded; back closes the screen.
  platform::Button* unlock = CanvasKit::TextButton(s, &p, "UnlockRandom", "", Vec2(0.62f, 0.0f), Vec2(0, 120),
                                                   Vec2(560, 150), Palette::Get("green"), 64);
  RectTransform& u = *unlock->gameObject().GetComponent<RectTransform>();
  CanvasKit::Icon(s, &u, UISprites::Coin(), Vec2(0.0f, 0.5f), Vec2(70, 0), Vec2(80, 80));
  RectTransform* priceRect = CanvasKit::Rect(s, "Price", &u, Vec2(0.5f), Vec2(0.5f), Vec2(40, 0), Vec2(420, 140));
  // The price becomes text here, once, so SkinCatalogue::Configure has to run before this screen
  // is built.
  LocalizedText::On(CanvasKit::Label(s, priceRect, "", 58, Vec4(1.0f), 7.0f), "skins.unlock",
                    {std::to_string(skins.m_SkinPrice)});
  screen->m_UnlockRandomBtnCG = unlock->gameObject().AddComponent<platform::CanvasGroup>();
  // Over the button, outside its group: the button's dimming must not fade the message.
  RectTransform* need =
      CanvasKit::Rect(s, "Need", &p, Vec2(0.62f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 205), Vec2(420, 80));
  // The message spans 205 to 285 above the panel's foot, while the grid may reach down to 230. Its
  // panel takes no raycasts, so that it does not catch taps meant for the lowest cells.
  CanvasKit::Panel(*need, Palette::Get("butter"))->raycastTarget = false;
  screen->m_NeedLabel = CanvasKit::Label(s, need, "", 48, CanvasKit::kInk, 0.0f);
  screen->m_NeedPopup = &need->gameObject();
  need->gameObject().SetActive(false);
  platform::Button* back = CanvasKit::Say(CanvasKit::TextButton(s, &p, "Back", "", Vec2(0.17f, 0.0f), Vec2(0, 120),
                                                                Vec2(300, 150), Palette::Get("lilac"), 64),
                                          "common.back");
  // The listeners capture this reference rather than the raw pointer, so each click checks that
  // the screen still exists before calling it.
  platform::Ref<SelectSkinCanvas> ref(screen);
  unlock->onClick.AddPersistentListener([ref] {
    if (SelectSkinCanvas* c = ref.Get()) c->UnlockRandomBtnClick();
  });
  back->onClick.AddPersistentListener([ref] {
    if (SelectSkinCanvas* c = ref.Get()) c->Hide();
  });
  // Only the main panel is listed. The apply slider goes to the UIManager below, so code that
  // walks rects leaves it alone.
  screen->rects = {panel};

  // The reveal's way back: an apply button under the dancing preview.
  RectTransformLerp* apply = CanvasKit::Slider(s, root, "ApplySkin", Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 140),
                                               Vec2(0, -400), Vec2(560, 200), false, 0.45f);
  platform::Button* applyButton = CanvasKit::Tappable(
      CanvasKit::RectOf(*apply), CanvasKit::Panel(CanvasKit::RectOf(*apply), Palette::Get("green")));
  CanvasKit::Say(CanvasKit::Label(s, &CanvasKit::RectOf(*apply), "", 96, Vec4(1.0f), 8.0f), "skins.apply");
  applyButton->onClick.AddPersistentListener([ref] {
    if (SelectSkinCanvas* c = ref.Get()) c->ApplyClicked();
  });
  // The apply button hangs from the canvas root and not from the skins panel, so it stays where it
  // is when the panel slides away.
  ui.m_ApplySkinButtonRect = apply;
  ui.selectSkinCanvas = screen;
  return screen;
}

// ---- the country screen ----

void BuildCountryScreen(platform::Scene& s, Countries& countries, const std::filesystem::path& assets,
                        platform::Button& flagButton) {
  // Over the coin and trophy counters (the game canvas, 10): a modal hides what is behind it.
  RectTransform* root = CanvasKit::Root(s, "SelectCountryCanvas", 11);
  auto* screen = root->gameObject().AddComponent<SelectCountryCanvas>();
  RectTransform* dim = CanvasKit::Rect(s, "Background", root, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(0));
  // Replaces the zero size given above, so that the dimming covers the whole canvas.
  dim->Stretch();
  dim->gameObject().AddComponent<platform::Image>()->color = Vec4(0.16f, 0.13f, 0.32f, 0.55f);
  // Starts inactive, otherwise the menu would be dimmed before the screen is first opened.
  dim->gameObject().SetActive(false);
  screen->background = &dim->gameObject();

  // The second position is 1400 to the right of centre. At a width of 1040 the panel's left edge
  // then stands 880 right of the centre.
  RectTransformLerp* panel = CanvasKit::Slider(s, root, "FlagsPanel", Vec2(0.5f), Vec2(0.5f), Vec2(0, 0), Vec2(1400, 0),
                                               Vec2(1040, 1700), false, 0.45f);
  RectTransform& p = CanvasKit::RectOf(*panel);
  p.gameObject().AddComponent<FitInParent>()->m_Rect = &p;
  CanvasKit::HideBeyondEdge(*panel, 1.0f);
  CanvasKit::Panel(p, Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  RectTransform* title =
      CanvasKit::Rect(s, "Title", &p, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, -24), Vec2(900, 110));
  CanvasKit::Say(CanvasKit::Label(s, title, "", 84, Palette::Get("sky"), 8.0f), "flags.title");
  const int count = static_cast<int>(countries.allSprites.size());
  const SelectionLayout layout = SelectionLayout::Load(assets / "ui" / "country_cells.json", count);
  RectTransform* grid = Grid(s, &p, layout, 150.0f, 1700.0f - 210.0f, 972.0f);
  const platform::Template cell = SelectionScreens::CountryCell();
  for (const SelectionLayout::Cell& c : layout.cells) {
    auto* item = PlaceCell<SelectCountryItem>(s, cell, *grid, layout, c);
    item->selectCountryCanvas = screen;
    // The cell's index selects the flag in allSprites, and the sprite's name doubles as the text
    // under it. Each entry must therefore be a real sprite named as players should read it.
    const auto& flag = countries.allSprites[static_cast<size_t>(c.index)];
    if (platform::Image* img = item->countryImg.Get()) img->sprite = flag;
    if (platform::Text* name = item->countryName.Get()) name->SetText(flag->name);
    // Items are appended in the order of the layout's cells, unlike skinItems, so a position in
    // countryItems need not equal the flag's index.
    screen->countryItems.emplace_back(item);
  }
  platform::Button* done = CanvasKit::Say(CanvasKit::TextButton(s, &p, "Done", "", Vec2(0.5f, 0.0f), Vec2(0, 110),
                                                                Vec2(420, 140), Palette::Get("green"), 64),
                                          "flags.done");
  platform::Ref<SelectCountryCanvas> ref(screen);
  done->onClick.AddPersistentListener([ref] {
    if (SelectCountryCanvas* c = ref.Get()) c->Hide();
  });
  // This button belongs to the menu and not to this screen, so it may still be clicked after the
  // screen is gone. The reference covers that case.
  flagButton.onClick.AddPersistentListener([ref] {
    if (SelectCountryCanvas* c = ref.Get()) c->Show();
  });
  screen->rects = {panel};
}

}  // namespace

// The lambda captures nothing, so one template can dress many root objects. It leaves m_SkinIdx,
// selectSkinCanvas and the icon's sprite unset; BuildSkinScreen assigns them right after placing
// the cell.
platform::Template SelectionScreens::SkinCell() {
  return {"SkinCell", [](GameObject& root) {
            platform::Scene& s = root.scene();
            auto* r = root.AddComponent<RectTransform>();
            r->SetSizeDelta(Vec2(230, 250));
            auto* item = root.AddComponent<UISelectSkinItem>();
            platform::Button* b = CanvasKit::Tappable(*r, CanvasKit::Panel(*r, Vec4(1.0f, 1.0f, 1.0f, 0.95f)));
            platform::Ref<UISelectSkinItem> ref(item);
            b->onClick.AddPersistentListener([ref] {
              if (UISelectSkinItem* i = ref.Get()) i->Click();
            });
            item->skinImg = CanvasKit::Icon(s, r, nullptr, Vec2(0.5f), Vec2(0, 0), Vec2(210, 210));
            platform::Image* lock =
                CanvasKit::Icon(s, r, UISprites::Lock(), Vec2(1.0f, 0.0f), Vec2(-44, 44), Vec2(70, 70));
            // The lock stays active while the check mark below is switched off, so a new cell
            // looks locked and not worn until its item is updated. Both hang from corners and keep
            // their place when PlaceCell resizes the root.
            item->m_LockImg = &lock->gameObject();
            platform::Image* mark =
                CanvasKit::Icon(s, r, UISprites::Check(), Vec2(1.0f, 1.0f), Vec2(-40, -40), Vec2(64, 64));
            mark->gameObject().SetActive(false);
            item->isCurrentSkinIndication = &mark->gameObject();
          }};
}

// Works like SkinCell, with a name label in place of the lock. The owning screen, the flag sprite
// and the name come from BuildCountryScreen.
platform::Template SelectionScreens::CountryCell() {
  return {"CountryCell", [](GameObject& root) {
            platform::Scene& s = root.scene();
            auto* r = root.AddComponent<RectTransform>();
            r->SetSizeDelta(Vec2(150, 150));
            auto* item = root.AddComponent<SelectCountryItem>();
            platform::Button* b = CanvasKit::Tappable(*r, CanvasKit::Panel(*r, Vec4(0.93f, 0.95f, 1.0f, 1.0f)));
            platform::Ref<SelectCountryItem> ref(item);
            b->onClick.AddPersistentListener([ref] {
              if (SelectCountryItem* i = ref.Get()) i->Click();
            });
            item->countryImg = CanvasKit::Icon(s, r, nullptr, Vec2(0.5f, 1.0f), Vec2(0, -50), Vec2(120, 80));
            RectTransform* name =
                CanvasKit::Rect(s, "Name", r, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 4), Vec2(144, 56));
            // The name's box spans 4 to 60 above the foot of the 150-tall cell, which leaves the
            // upper 90 for the flag.
            platform::Text* label = CanvasKit::Label(s, name, "", 22, CanvasKit::kInk, 0.0f);
            label->wrap = true;  // "United Kingdom" on two lines rather than tiny
            label->minFontSize = 10.0f;
            item->countryName = label;
            platform::Image* mark =
                CanvasKit::Icon(s, r, UISprites::Check(), Vec2(1.0f, 1.0f), Vec2(-18, -18), Vec2(48, 48));
            mark->gameObject().SetActive(false);
            item->select = &mark->gameObject();
          }};
}

// Listeners are added, not replaced, so call this once per pair of menu buttons: a second call
// would make each click open two screens. If the country layout fails to load, the exception
// leaves the skin screen already built and registered in the UIManager.
void SelectionScreens::Build(platform::Scene& s, UIManager& ui, SkinsManager& skins, Countries& countries,
                             const std::filesystem::path& assets, platform::Button& skinsButton,
                             platform::Button& flagButton) {
  SelectSkinCanvas* skinScreen = BuildSkinScreen(s, ui, skins, assets);
  platform::Ref<SelectSkinCanvas> ref(skinScreen);
  skinsButton.onClick.AddPersistentListener([ref] {
    if (SelectSkinCanvas* c = ref.Get()) c->Show();
  });
  BuildCountryScreen(s, countries, assets, flagButton);
}

}  // namespace game
