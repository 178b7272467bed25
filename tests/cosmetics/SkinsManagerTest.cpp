/*
 * Exercises how the skins manager loads, unlocks, draws and saves skins against the settings
 * store. Each test seeds the stored keys first and then calls Load, since loading happens inside
 * that call. It then compares the manager's public lists with the expected ones, and often with
 * the stored text. The manager's instance pointer and the settings store are static, so the
 * fixture resets both after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cosmetics/SkinsManager.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using Ints = std::vector<int>;

// A catalogue of eight skins with skins 0 and 1 unlocked by default; no records, so
// loading dresses nobody.
class SkinCatalogueLoading : public tmtest::EngineFixture {
 protected:
  // Both resets undo state that outlives the fixture. A leftover "skin" key, for example, would
  // break the fresh install test, which expects no keys at all.
  void TearDown() override {
    EngineFixture::TearDown();
    game::SkinsManager::s_Instance = nullptr;
    platform::Settings::Store().OpenInMemory();
  }

  // Stored keys must be set before this call. The fields are filled between AddComponent and Step
  // so that loading, which the Step completes, finds the catalogue and the defaults in place.
  game::SkinsManager& Load() {
    auto* go = scene().CreateObject("Skins");
    auto* m = go->AddComponent<game::SkinsManager>();
    auto icon = platform::Sprite::Create(std::make_shared<platform::Texture>(2, 2));
    m->m_SkinSprites.assign(8, icon);
    m->m_SkinsWeights.assign(8, 1.0f);
    // The default skin is deliberately not one of the unlocked ones, so a fallback to 2 cannot be
    // mistaken for a fallback to the first unlocked skin.
    m->m_DefaultPlayerSkin = 2;
    m->m_DefaultUnlockedSkins = {0, 1};
    Step();
    return *m;
  }
};

// The locked list is all skins minus the unlocked ones: 0 to 7 without 0 and 1 leaves 2 to 7. Skin
// 2 stays locked although it is the current one.
TEST_F(SkinCatalogueLoading, FreshInstallUsesTheDefaultsAndWritesNothing) {
  auto& m = Load();
  EXPECT_EQ(game::SkinsManager::s_Instance, &m);
  EXPECT_EQ(m.m_CurrentPlayerSkin, 2);
  EXPECT_EQ(m.m_AllSkins, (Ints{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(m.m_CurrentUnlockedSkins, (Ints{0, 1}));
  EXPECT_EQ(m.m_LockedSkins, (Ints{2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(platform::Settings::HasKey("skin"));
  EXPECT_FALSE(platform::Settings::HasKey("unlocked_skins"));
}

struct StoredListCase {
  const char* name;
  std::string stored;
  Ints unlocked;
  Ints locked;
};

class StoredUnlockedList : public SkinCatalogueLoading, public ::testing::WithParamInterface<StoredListCase> {};

TEST_P(StoredUnlockedList, DecidesTheLockedList) {
  platform::Settings::SetString("unlocked_skins", GetParam().stored);
  auto& m = Load();
  EXPECT_EQ(m.m_CurrentUnlockedSkins, GetParam().unlocked);
  EXPECT_EQ(m.m_LockedSkins, GetParam().locked);
  // Loading never rewrites the stored text, not even one it could not read.
  EXPECT_EQ(platform::Settings::GetString("unlocked_skins"), GetParam().stored);
}

// A readable list is kept as it stands, and each entry is removed from 0 to 7 if still there: in
// "0,5,5" the second 5 finds nothing to remove, and 9 never does. One bad piece rejects the whole
// text, so "0,,5" gives the defaults and not {0, 5}.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredUnlockedList,
    ::testing::Values(StoredListCase{"ReplacesTheDefaults", "0,5", {0, 5}, {1, 2, 3, 4, 6, 7}},
                      StoredListCase{"DuplicateRemovesOnce", "0,5,5", {0, 5, 5}, {1, 2, 3, 4, 6, 7}},
                      StoredListCase{"IndexPastTheEndChangesNothing", "0,9", {0, 9}, {1, 2, 3, 4, 5, 6, 7}},
                      StoredListCase{"EmptyPieceFallsBack", "0,,5", {0, 1}, {2, 3, 4, 5, 6, 7}},
                      StoredListCase{"NotANumberFallsBack", "zero", {0, 1}, {2, 3, 4, 5, 6, 7}},
                      StoredListCase{"EmptyTextFallsBack", "", {0, 1}, {2, 3, 4, 5, 6, 7}}),
    [](const auto& info) { return info.param.name; });

class StoredSkin : public SkinCatalogueLoading, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StoredSkin, OutOfRangeFallsBackToTheDefault) {
  platform::Settings::SetInt("skin", GetParam().first);
  EXPECT_EQ(Load().m_CurrentPlayerSkin, GetParam().second);
}

// With eight skins the valid range is 0 to 7, so 7 is kept while 8 and -1 both give 2.
INSTANTIATE_TEST_SUITE_P(Cases, StoredSkin,
                         ::testing::Values(std::pair{5, 5}, std::pair{0, 0}, std::pair{7, 7}, std::pair{8, 2},
                                           std::pair{-1, 2}, std::pair{1000, 2}),
                         [](const auto& info) {
                           // Test names cannot hold a minus sign, so the pair -1 and 2 becomes
                           // "Minus1Gives2".
                           const int stored = info.param.first;
                           return (stored < 0 ? "Minus" + std::to_string(-stored) : std::to_string(stored)) + "Gives" +
                                  std::to_string(info.param.second);
                         });

TEST_F(SkinCatalogueLoading, UnlockRemovesFromLockedAppendsAndSaves) {
  platform::Settings::SetString("unlocked_skins", "0,3,5,7");
  auto& m = Load();
  ASSERT_EQ(m.m_LockedSkins, (Ints{1, 2, 4, 6}));
  // Unlocking saves the list by itself, while the worn skin is stored only by SaveCurrentSkin
  // below.
  m.UnlockSkin(4);
  EXPECT_EQ(m.m_LockedSkins, (Ints{1, 2, 6}));
  EXPECT_EQ(m.m_CurrentUnlockedSkins, (Ints{0, 3, 5, 7, 4}));
  EXPECT_EQ(platform::Settings::GetString("unlocked_skins"), "0,3,5,7,4");

  m.m_CurrentPlayerSkin = 4;
  m.SaveCurrentSkin();
  EXPECT_EQ(platform::Settings::GetInt("skin", -1), 4);
}

TEST_F(SkinCatalogueLoading, DuplicatesAreWrittenBackAsStored) {
  platform::Settings::SetString("unlocked_skins", "7,2,7");
  auto& m = Load();
  m.UnlockSkin(3);
  EXPECT_EQ(platform::Settings::GetString("unlocked_skins"), "7,2,7,3");
}

TEST_F(SkinCatalogueLoading, RandomLockedSkinDrawsEveryLockedSkinAndNothingElse) {
  platform::Settings::SetString("unlocked_skins", "0,1,2,3,5");
  auto& m = Load();
  std::vector<int> seen(8, 0);
  // The draw is used as an index, so it must be 0 to 7 here; -1 is returned only once nothing is
  // locked.
  for (int i = 0; i < 300; ++i) ++seen[static_cast<size_t>(m.GetRandomLockedSkin())];
  EXPECT_EQ(seen[0] + seen[1] + seen[2] + seen[3] + seen[5], 0);
  EXPECT_GT(seen[4], 0);
  EXPECT_GT(seen[6], 0);
  EXPECT_GT(seen[7], 0);

  for (int skin : {4, 6, 7}) m.UnlockSkin(skin);
  EXPECT_TRUE(m.m_LockedSkins.empty());
  EXPECT_EQ(m.GetRandomLockedSkin(), -1);
}

// With a real settings file: an undecodable list must neither be rewritten nor cost the
// file its other keys.
TEST_F(SkinCatalogueLoading, UndecodableStoredListLeavesTheFileAlone) {
  const fs::path dir = fs::temp_directory_path() / ("tm_skins_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    // A separate store writes the file and is gone before the shared one opens the same folder.
    platform::SettingsStore seed;
    seed.Open(dir);
    seed.SetInt("coins", 450);
    seed.SetString("unlocked_skins", "0,1,oops");
    ASSERT_TRUE(seed.Save() && seed.Flush());
  }
  const auto read = [&] {
    std::ifstream in(dir / "settings.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string before = read();
  platform::Settings::Store().Open(dir);

  auto& m = Load();
  Step(2);
  EXPECT_EQ(m.m_CurrentUnlockedSkins, (Ints{0, 1}));
  EXPECT_EQ(read(), before);
  EXPECT_EQ(platform::Settings::GetInt("coins"), 450);

  // The shared store must let go of the folder before it is deleted.
  platform::Settings::Store().OpenInMemory();
  fs::remove_all(dir);
}

}  // namespace
