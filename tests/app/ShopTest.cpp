/*
 * Drives the skin shop and the flag picker on a headless menu through their click handlers, then
 * checks the stored keys, the skin lists and which panels are hidden. The fixture's Open must come
 * first in a test: it fills the store, builds the match on it, looks up the screens and shows the
 * skin screen. Step then moves the game on where an animation or a timed label has to finish. Two
 * tests do without the fixture: one compares generated layouts with the committed files, the other
 * lets the autopilot shop and race.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/HeadlessMatch.h"
#include "characters/Player.h"
#include "content/GameScene.h"
#include "content/JsonFile.h"
#include "content/SelectionLayout.h"
#include "cosmetics/SkinsManager.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/SelectCountryCanvas.h"
#include "frontend/SelectCountryItem.h"
#include "frontend/SelectSkinCanvas.h"
#include "frontend/UIManager.h"
#include "frontend/UISelectSkinItem.h"
#include "match/Countries.h"
#include "match/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using app::HeadlessMatch;

// The menu of the real game scene with `coins` stored.
class Shop : public ::testing::Test {
 protected:
  // The store is filled before the match is built, so the game starts with these coins and
  // unlocks. The pointers are looked up again on each call because they belong to the match just
  // built.
  void Open(int coins, const char* unlocked = nullptr) {
    platform::Random::InitState(3);
    platform::Settings::Store().OpenInMemory();
    platform::Settings::SetInt("coins", coins);
    // With no list given the key stays unwritten and the game starts with its own unlocks, skins 0
    // and 1.
    if (unlocked) platform::Settings::SetString("unlocked_skins", unlocked);
    match = std::make_unique<HeadlessMatch>(HeadlessMatch::Opening::Menu);
    ui = game::UIManager::Instance;
    skins = game::SkinsManager::s_Instance;
    screen = ui->selectSkinCanvas.Get();
    screen->Show();
    // One second at 60 frames per second, so that the screen has opened before it is read.
    Step(60);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) match->engine().Frame(HeadlessMatch::kDt);
  }
  // The button's opacity tells whether a purchase is possible: 1 when it is, 0.5 when the coins
  // are short or no skin is left.
  float UnlockAlpha() const { return screen->m_UnlockRandomBtnCG->alpha; }

  // Owns the engine and its scene; the plain pointers below own nothing and hold only as long as
  // this match does.
  std::unique_ptr<HeadlessMatch> match;
  game::UIManager* ui = nullptr;
  game::SkinsManager* skins = nullptr;
  game::SelectSkinCanvas* screen = nullptr;
};

TEST_F(Shop, AnUnlockSpendsThePriceOnceWearsTheSkinAndSavesAtOnce) {
  Open(300);  // exactly the price
  // Exactly 300 coins must be enough, so the comparison with the price includes the price itself.
  EXPECT_EQ(UnlockAlpha(), 1.0f);
  const size_t locked = skins->m_LockedSkins.size();
  screen->UnlockRandomBtnClick();
  screen->UnlockRandomBtnClick();  // a second tap in a hurry
  // 300 - 300 = 0. No frame runs between the two taps, so the first one alone must already block
  // the second; a double purchase would also take two skins off the locked list.
  EXPECT_EQ(platform::Settings::GetInt("coins"), 0);
  EXPECT_EQ(skins->m_LockedSkins.size(), locked - 1);
  // The skin is drawn at random, so the test learns which one it was from the end of the list,
  // where the newest unlock stands.
  const int skin = skins->m_CurrentUnlockedSkins.back();
  EXPECT_EQ(platform::Settings::GetInt("skin"), skin);
  EXPECT_EQ(platform::Settings::GetString("unlocked_skins"), "0,1," + std::to_string(skin));
  EXPECT_TRUE(screen->skinItems[static_cast<size_t>(skin)]->isCurrentSkinIndication->activeSelf());
  // The reveal: menus away, the background turning, apply the only way back.
  EXPECT_TRUE(ui->mainMenuCanvas->rects[0]->hide);
  EXPECT_TRUE(screen->rects[0]->hide);
  EXPECT_TRUE(ui->m_ApplySkinRotatingBackground->activeSelf());
  EXPECT_FALSE(ui->m_ApplySkinButtonRect->hide);
  // Applying must undo the whole reveal: the menu returns, the background stops showing and the
  // dance ends.
  screen->ApplyClicked();
  EXPECT_FALSE(ui->mainMenuCanvas->rects[0]->hide);
  EXPECT_FALSE(ui->m_ApplySkinRotatingBackground->activeSelf());
  EXPECT_FALSE(ui->m_PlayerAnimator->GetBool("Dance"));
  // The counter went back under the menu, as its third child.
  EXPECT_EQ(ui->coinsContainer->transform().parent(), &ui->mainMenuCanvas->transform());
  EXPECT_EQ(ui->coinsContainer->transform().GetSiblingIndex(), 2);
}

TEST_F(Shop, NothingIsSpentWhenBrokeOrWhenEverySkinIsUnlocked) {
  // 299 is one coin short of the price. 5000 is plenty, so in the second case the full list, skins
  // 0 to 17, is the only reason to refuse.
  struct Case {
    int coins;
    const char* unlocked;
    const char* told;
  } cases[] = {{299, nullptr, "Need 300"}, {5000, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", "All unlocked"}};
  for (const Case& c : cases) {
    // Each case starts from a new store, so a "skin" key found below could only come from this
    // case's click.
    Open(c.coins, c.unlocked);
    EXPECT_EQ(UnlockAlpha(), 0.5f) << c.coins;
    EXPECT_FALSE(screen->m_NeedLabel->gameObject().activeInHierarchy());
    // The dimmed button still takes the click; the refusal and its message come from the handler.
    screen->UnlockRandomBtnClick();
    EXPECT_EQ(platform::Settings::GetInt("coins"), c.coins);
    EXPECT_FALSE(screen->rects[0]->hide) << "the screen stays open";
    EXPECT_FALSE(platform::Settings::HasKey("skin"));
    // The player is told why, for a moment.
    EXPECT_TRUE(screen->m_NeedLabel->gameObject().activeInHierarchy());
    EXPECT_EQ(screen->m_NeedLabel->text, c.told);
    // Two seconds later the message must have gone without another click.
    Step(120);
    EXPECT_FALSE(screen->m_NeedLabel->gameObject().activeInHierarchy());
  }
}

// Every cell of the open skin screen lies inside its panel, above the buttons, on an opaque
// backing.
TEST_F(Shop, TheSkinGridStandsClearOfTheButtonsOnAnOpaquePanel) {
  Open(0);
  platform::RectTransform& panel = *screen->rects[0]->gameObject().GetComponent<platform::RectTransform>();
  EXPECT_EQ(panel.gameObject().GetComponent<platform::Image>()->color.a, 1.0f);
  const auto box = panel.worldCorners();  // lower left, upper left, upper right, lower right
  // Starts at the panel's lower edge and rises to the higher top edge of the two named buttons.
  float buttonsTop = box[0].y;
  for (const char* name : {"UnlockRandom", "Back"})
    for (platform::Transform* t : panel.transform().children())
      if (t->gameObject().name == name)
        buttonsTop = std::max(buttonsTop, t->gameObject().GetComponent<platform::RectTransform>()->worldCorners()[1].y);
  // If neither button were found the height would still be the panel's lower edge, and the grid
  // would be compared with the wrong line.
  ASSERT_GT(buttonsTop, box[0].y);
  for (auto& item : screen->skinItems) {
    const auto c = item->gameObject().GetComponent<platform::RectTransform>()->worldCorners();
    // The lower left and upper right corners are enough to place the whole cell. Touching an edge
    // is allowed.
    EXPECT_GE(c[0].y, buttonsTop) << item->m_SkinIdx;
    EXPECT_GE(c[0].x, box[0].x) << item->m_SkinIdx;
    EXPECT_LE(c[2].x, box[2].x) << item->m_SkinIdx;
    EXPECT_LE(c[2].y, box[2].y) << item->m_SkinIdx;
  }
}

TEST_F(Shop, ALockedCellDoesNothingAnUnlockedOneIsWornOutOfSight) {
  Open(0);
  // Only skins 0 and 1 are unlocked at the start, which makes cell 5 a locked one and cell 1 a
  // wearable one.
  game::UISelectSkinItem& locked = *screen->skinItems[5];
  ASSERT_TRUE(locked.m_IsLocked);
  locked.Click();
  EXPECT_FALSE(screen->rects[0]->hide);
  EXPECT_FALSE(platform::Settings::HasKey("skin"));

  game::UISelectSkinItem& pink = *screen->skinItems[1];
  ASSERT_FALSE(pink.m_IsLocked);
  // The choice is stored and the screen closes at once, but the character changes skin only after
  // it has sunk out of view.
  pink.Click();
  EXPECT_EQ(platform::Settings::GetInt("skin"), 1);
  EXPECT_TRUE(screen->rects[0]->hide);
  EXPECT_TRUE(ui->playerContainerAnimator->GetBool("GoDown"));
  Step(90);  // down, re-dressed, and back up
  EXPECT_FALSE(ui->playerContainerAnimator->GetBool("GoDown"));
  EXPECT_FALSE(ui->MainMenu_PlayerPreview_GoDownAnimation_UpdateSkin);
  EXPECT_EQ(ui->playerContainerAnimator->speed(), 1.0f);
}

TEST_F(Shop, PickingAFlagStoresItAndShowsItInTheMenu) {
  Open(0);
  auto* flags = match->engine().scene().FindObjectOfType<game::SelectCountryCanvas>();
  ASSERT_NE(flags, nullptr);
  game::Countries* countries = game::Countries::Instance;
  // The grid holds every flag once.
  std::set<const void*> shown;
  // The set drops repeats, so its size equals the number of cells only if no two cells share a
  // sprite.
  for (auto& item : flags->countryItems) shown.insert(item->countryImg->sprite.get());
  EXPECT_EQ(shown.size(), countries->allSprites.size());
  EXPECT_EQ(flags->countryItems.size(), countries->allSprites.size());

  flags->Show();
  game::SelectCountryItem& pick = *flags->countryItems[7];
  pick.Click();
  const int index = platform::Settings::GetInt("PlayerCountry");
  // The stored number is an index into allSprites, which need not be the cell's place in the grid,
  // so the sprites are compared and not the number 7.
  EXPECT_EQ(countries->allSprites[static_cast<size_t>(index)], pick.countryImg->sprite);
  EXPECT_EQ(ui->mainMenuCanvas->playerCountryImg->sprite, pick.countryImg->sprite);
  for (auto& item : flags->countryItems) EXPECT_EQ(item->select->activeSelf(), item.Get() == &pick);
}

// The cell layouts in assets/ui are what the layout tools make of today's catalogues.
TEST(SelectionLayouts, CommittedFilesMatchTheCatalogues) {
  platform::Engine engine;
  const auto assets = game::GameScene::AssetsFolder();
  // The layouts are made again in memory and compared as whole texts, so even a change of spacing
  // counts as stale.
  for (const auto& [name, text] : game::SelectionLayout::Make(engine.scene(), assets))
    EXPECT_EQ(game::JsonFile::ReadText(assets / "ui" / name), text)
        << "assets/ui/" << name << " is stale: run ui_layout";
}

TEST(ShopRun, AnAutoplayedShopVisitBuysWearsAndRacesInTheNewSkin) {
  platform::Random::InitState(1);
  platform::Settings::Store().OpenInMemory();
  // Enough for two skins at 300 each, with 100 left over.
  platform::Settings::SetInt("coins", 700);
  HeadlessMatch match(HeadlessMatch::Opening::Menu, true);
  // Stays -1 until a player has been seen. The callback overwrites it whenever a player exists, so
  // it ends with the last skin worn.
  int raced = -1;
  // The limit is 18000 frames, five minutes of game time at 60 frames per second.
  match.RunMatch(1, 60 * 60 * 5, [&](long long) {
    if (game::GameManager* gm = game::GameManager::Instance)
      if (game::Player* p = gm->player.Get()) raced = p->m_CurrentPlayerInfo.m_SkinIdx;
  });
  // The default of -1 keeps a key that was never written apart from skin 0.
  const int bought = platform::Settings::GetInt("skin", -1);
  EXPECT_NE(bought, 0);
  EXPECT_EQ(raced, bought);
  EXPECT_TRUE(platform::Settings::HasKey("PlayerCountry"));
  const auto& screens = match.summary().screens();
  // Each screen must have been visited; the order of the visits is not checked.
  for (const char* s : {"skins", "skin-reveal", "countries", "race"})
    EXPECT_NE(std::find(screens.begin(), screens.end(), s), screens.end()) << s;
}

}  // namespace
