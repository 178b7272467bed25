#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessMatch.h"
#include "content/LobbyCount.h"
#include "cosmetics/SkinsManager.h"
#include "feedback/Podium.h"
#include "feedback/PodiumCell.h"
#include "frontend/MainMenuCanvas.h"
#include "match/BeginGameCountDown.h"
#include "match/Countries.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Utf8.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Text.h"

// One match as the autopilot plays it from the menu with the shop (a skin bought, a flag
// picked), a real settings file on disk and the first podium's payout, watched frame by
// frame from outside: what the file on disk holds, what the lobby, the countdown and the
// podium show. The cases below each judge one of those records.

namespace {

namespace fs = std::filesystem;

struct Record {
  // Disk: the first frame on which settings.json disagreed with the game (empty: never).
  std::string diskMismatch;
  std::map<std::string, std::string> start;                 // the game's progress on the first frame
  int coinWrites = 0, unlockWrites = 0, countryWrites = 0;  // changes of the file seen
  // Lobby: every text its count line showed, in order.
  std::vector<std::string> lobbyTexts;
  int competitors = 0;
  // Countdown: frames on which "3" and "GO!" first showed and the race started.
  long long threeFrame = -1, goFrame = -1, startFrame = -1;
  // Podium after judging: one line per cell with a competitor, and the faults seen.
  int plates = 0, passedPlates = 0, qualified = 0;
  std::vector<std::string> plateFaults;
  bool ceremonyDone = false;
};

std::set<int> Numbers(const std::string& list) {
  std::set<int> out;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) out.insert(std::stoi(item));
  return out;
}

// The game's stored progress as it holds it now, by key.
std::map<std::string, std::string> LiveProgress() {
  std::map<std::string, std::string> live;
  if (game::GameManager* gm = game::GameManager::Instance) {
    live["coins"] = std::to_string(gm->m_CurrentCoins);
    live["trophys"] = std::to_string(gm->m_CurrentTrophys);
    live["total_games"] = std::to_string(gm->m_TotalGames);
  }
  if (game::SkinsManager* skins = game::SkinsManager::s_Instance) {
    live["skin"] = std::to_string(skins->m_CurrentPlayerSkin);
    std::string list;
    for (int skin : std::set<int>(skins->m_CurrentUnlockedSkins.begin(), skins->m_CurrentUnlockedSkins.end()))
      list += std::to_string(skin) + ",";
    live["unlocked_skins"] = list;
  }
  if (game::Countries* countries = game::Countries::Instance)
    live["PlayerCountry"] = std::to_string(countries->currentPlayerCountry);
  return live;
}

// The same keys as settings.json holds them (a list of skins in order, without repeats).
std::map<std::string, std::string> DiskProgress(const nlohmann::json& disk) {
  std::map<std::string, std::string> stored;
  for (const char* key : {"coins", "trophys", "total_games", "skin", "PlayerCountry"})
    if (disk.contains(key) && disk[key].is_number_integer()) stored[key] = std::to_string(disk[key].get<int>());
  if (disk.contains("unlocked_skins") && disk["unlocked_skins"].is_string()) {
    std::string list;
    for (int skin : Numbers(disk["unlocked_skins"].get<std::string>())) list += std::to_string(skin) + ",";
    stored["unlocked_skins"] = list;
  }
  return stored;
}

// Where the file disagrees with the game. A key never written yet may be missing while the
// game still holds what it started with.
std::string DiskMismatch(const nlohmann::json& disk, const std::map<std::string, std::string>& start) {
  if (disk.is_discarded() || !disk.is_object()) return "settings.json does not parse";
  const std::map<std::string, std::string> stored = DiskProgress(disk);
  std::string why;
  for (const auto& [key, value] : LiveProgress()) {
    const auto it = stored.find(key);
    if (it == stored.end() ? start.count(key) && start.at(key) == value : it->second == value) continue;
    why += key + " is " + (it == stored.end() ? std::string("missing") : "\"" + it->second + "\"") + " on disk, \"" +
           value + "\" in the game; ";
  }
  return why;
}

void JudgePlates(const app::HeadlessMatch& match, Record& r) {
  game::GameManager* gm = game::GameManager::Instance;
  game::Podium* podium = gm->scene().FindObjectOfType<game::Podium>(true);
  const app::MatchSummary::Stage& stage = match.summary().stages().at(0);
  r.qualified = static_cast<int>(stage.qualified.size());
  std::map<std::string, int> byNickname;  // as a plate shows it
  for (const game::PlayerInfo& p : gm->m_AllPlayersInfos)
    byNickname[platform::Utf8ForDisplay(p.m_Nickname, game::MainMenuCanvas::kNicknameLimit)] = p.m_Id;
  for (auto& ref : podium->m_Cells) {
    game::PodiumCell* cell = ref.Get();
    const std::string shown = cell->m_NicknameTxt->text();
    if (shown.empty()) continue;
    ++r.plates;
    const auto it = byNickname.find(shown);
    if (it == byNickname.end()) {
      r.plateFaults.push_back("a plate shows \"" + shown + "\", no competitor's name");
      continue;
    }
    const bool passed = std::find(stage.qualified.begin(), stage.qualified.end(), it->second) != stage.qualified.end();
    const auto& material = cell->m_BackPlate->sharedMaterial();
    if (material == podium->m_BackPlate_PassedMaterial) ++r.passedPlates;
    if (material != (passed ? podium->m_BackPlate_PassedMaterial : podium->m_BackPlate_DroppedMaterial))
      r.plateFaults.push_back("\"" + shown + "\" " + (passed ? "qualified" : "was dropped") + " but its plate shows " +
                              (passed ? "dropped" : "passed"));
  }
}

void Watch(app::HeadlessMatch& match, const fs::path& file, long long frame, Record& r, nlohmann::json& lastDisk) {
  game::GameManager* gm = game::GameManager::Instance;
  if (!gm) return;
  platform::Settings::Flush();  // what the frame saved has left the writer thread
  std::ifstream in(file);
  const nlohmann::json disk = nlohmann::json::parse(in, nullptr, false);
  if (r.start.empty()) r.start = LiveProgress();
  if (r.diskMismatch.empty()) {
    const std::string why = DiskMismatch(disk, r.start);
    if (!why.empty()) r.diskMismatch = "frame " + std::to_string(frame) + ": " + why;
  }
  if (!disk.is_discarded()) {
    auto changed = [&](const char* key) {
      return disk.value(key, nlohmann::json()) != lastDisk.value(key, nlohmann::json());
    };
    r.coinWrites += changed("coins");
    r.unlockWrites += changed("unlocked_skins");
    r.countryWrites += changed("PlayerCountry");
    lastDisk = disk;
  }
  if (auto* lobby = match.engine().scene().FindObjectOfType<game::LobbyCount>(true))
    if (platform::Text* label = lobby->label.Get())
      if (r.lobbyTexts.empty() || r.lobbyTexts.back() != label->text) r.lobbyTexts.push_back(label->text);
  if (game::BeginGameCountDown* cd = gm->beginGameCountDown.Get()) {
    const std::string shown = cd->countdownText ? cd->countdownText->text : "";
    if (shown == "3" && r.threeFrame < 0) r.threeFrame = frame;
    if (shown == "GO!" && r.goFrame < 0) r.goFrame = frame;
  }
  if (gm->m_IsGameStarted && r.startFrame < 0) r.startFrame = frame;
  if (!r.ceremonyDone && match.summary().CeremoniesDone() >= 1) {
    r.ceremonyDone = true;
    JudgePlates(match, r);
  }
}

class WatchedMatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // CTest runs each case in a process of its own, side by side: one folder each.
    const fs::path folder = fs::path(::testing::TempDir()) / ("watched-match-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "settings.json";
    std::ofstream(file) << R"({"coins": 300})";  // enough for one skin
    platform::Random::InitState(4);
    platform::Settings::Store().Open(folder);
    app::HeadlessMatch match(app::HeadlessMatch::Opening::Menu, true);
    s_Record = Record();
    s_Record.competitors = game::GameManager::Instance->m_InitialPlayersCount;
    nlohmann::json lastDisk = nlohmann::json::object();
    {
      std::ifstream in(file);
      lastDisk = nlohmann::json::parse(in, nullptr, false);
    }
    match.RunMatch(1, 60 * 60 * 6, [&](long long frame) { Watch(match, file, frame, s_Record, lastDisk); });
    platform::Settings::Store().OpenInMemory();
    fs::remove_all(folder);
  }
  static inline Record s_Record;
};

TEST_F(WatchedMatch, EveryPayoutUnlockAndChoiceIsOnDiskAtOnce) {
  EXPECT_EQ(s_Record.diskMismatch, "");
  // The file moved with each of them: the purchase and the payout, the unlock, the flag.
  EXPECT_GE(s_Record.coinWrites, 2);
  EXPECT_GE(s_Record.unlockWrites, 1);
  EXPECT_GE(s_Record.countryWrites, 1);
}

TEST_F(WatchedMatch, TheLobbyEndsWithEveryCompetitorFound) {
  ASSERT_FALSE(s_Record.lobbyTexts.empty()) << "the lobby never showed its count";
  const std::string all = std::to_string(s_Record.competitors);
  EXPECT_EQ(s_Record.lobbyTexts.front(), "1 / " + all);
  EXPECT_EQ(s_Record.lobbyTexts.back(), all + " / " + all);
}

TEST_F(WatchedMatch, TheRaceStartsOnGoThreeSecondsAfterThree) {
  ASSERT_GE(s_Record.threeFrame, 0) << "\"3\" never showed";
  ASSERT_GE(s_Record.goFrame, 0) << "\"GO!\" never showed";
  EXPECT_EQ(s_Record.startFrame, s_Record.goFrame);
  EXPECT_NEAR(static_cast<double>(s_Record.goFrame - s_Record.threeFrame), 3.0 * 60, 1.0);
}

TEST_F(WatchedMatch, EachPodiumPlateShowsItsOwnCompetitorsVerdict) {
  ASSERT_TRUE(s_Record.ceremonyDone) << "the first podium never paid";
  EXPECT_EQ(s_Record.plates, s_Record.competitors);
  EXPECT_EQ(s_Record.passedPlates, s_Record.qualified);
  EXPECT_EQ(s_Record.plateFaults, std::vector<std::string>());
}

}  // namespace
