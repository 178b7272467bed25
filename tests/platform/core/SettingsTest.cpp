#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace fs = std::filesystem;
using platform::SettingsStore;

namespace {

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tm-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::Log::SetSink([this](platform::LogLevel level, const std::string& m) {
      if (level != platform::LogLevel::Info) warnings.push_back(m);
    });
  }
  void TearDown() override {
    platform::Log::SetSink({});
    fs::remove_all(dir);
  }
  fs::path File(const std::string& suffix = "") const { return dir / ("settings.json" + suffix); }
  void Write(const fs::path& file, const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with("settings.json.corrupt-")) out.push_back(e.path());
    return out;
  }

  fs::path dir;
  std::vector<std::string> warnings;
};

TEST_F(Settings, ValuesSurviveASaveAndAFreshLoad) {
  {
    SettingsStore s;
    s.Open(dir);
    EXPECT_FALSE(s.HasKey("coins"));
    s.SetInt("coins", -350);
    s.SetInt("trophys", 2147483647);
    s.SetString("nickname", "Tumblemate #1234 \"ü\"");
    s.SetString("unlocked_skins", "");
    ASSERT_TRUE(s.Save());
  }
  SettingsStore s;
  s.Open(dir);
  EXPECT_EQ(s.GetInt("coins"), -350);
  EXPECT_EQ(s.GetInt("trophys"), 2147483647);
  EXPECT_EQ(s.GetString("nickname"), "Tumblemate #1234 \"ü\"");
  EXPECT_TRUE(s.HasKey("unlocked_skins"));
  EXPECT_EQ(s.GetString("unlocked_skins", "x"), "");
  EXPECT_EQ(s.GetInt("absent", 5), 5);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(Settings, AKeyOfAnotherTypeReadsAsTheDefault) {
  Write(File(), R"({"coins": "many", "nickname": 7, "skin": 1.5, "total_games": 9999999999, "trophys": 3})");
  SettingsStore s;
  s.Open(dir);
  EXPECT_EQ(s.GetInt("coins", -1), -1);
  EXPECT_EQ(s.GetString("nickname", "player"), "player");
  EXPECT_EQ(s.GetInt("skin", 4), 4);
  EXPECT_EQ(s.GetInt("total_games", 0), 0) << "beyond 32 bits";
  EXPECT_EQ(s.GetInt("trophys"), 3);
  EXPECT_TRUE(SetAside().empty()) << "a readable file with odd values is not damaged";
}

TEST_F(Settings, SaveKeepsThePreviousFileAsTheBackup) {
  SettingsStore s;
  s.Open(dir);
  s.SetInt("coins", 1);
  ASSERT_TRUE(s.Save());
  s.SetInt("coins", 2);
  ASSERT_TRUE(s.Save());
  SettingsStore fromBackup;
  fs::remove(File());
  fromBackup.Open(dir);
  EXPECT_EQ(fromBackup.GetInt("coins"), 1);
  EXPECT_FALSE(fs::exists(File(".tmp")));
}

struct DamageCase {
  const char* name;
  const char* file;    // settings.json (nullptr: none)
  const char* backup;  // settings.json.bak (nullptr: none)
  int expectedCoins;   // -1: defaults
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public Settings, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsSetAsideAndTheBackupUsedWhenGoodElseDefaults) {
  const DamageCase c = GetParam();
  if (c.file) Write(File(), c.file);
  if (c.backup) Write(File(".bak"), c.backup);
  SettingsStore s;
  s.Open(dir);
  EXPECT_EQ(s.GetInt("coins", -1), c.expectedCoins);

  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(s.SetAsidePath(), aside[0]);
  EXPECT_EQ(Read(aside[0]), c.file) << "the damaged bytes are kept as they were";
  EXPECT_FALSE(warnings.empty());

  // The next save writes a good file; the damaged one stays where it was put.
  s.SetInt("coins", 9);
  ASSERT_TRUE(s.Save());
  SettingsStore again;
  again.Open(dir);
  EXPECT_EQ(again.GetInt("coins"), 9);
  EXPECT_EQ(Read(aside[0]), c.file);
}

INSTANTIATE_TEST_SUITE_P(Core, DamagedFile,
                         ::testing::Values(DamageCase{"truncated", R"({"coins": 4)", R"({"coins": 3})", 3},
                                           DamageCase{"empty", "", R"({"coins": 3})", 3},
                                           DamageCase{"notAnObject", "[1, 2]", nullptr, -1},
                                           DamageCase{"garbage", "\x01\x02zz", "{broken", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, LeftoverTemporaryFileFromAnInterruptedSaveDoesNotReplaceGoodData) {
  Write(File(), R"({"coins": 120})");
  Write(File(".tmp"), R"({"coins": 5)");  // cut off mid-write
  SettingsStore s;
  s.Open(dir);
  EXPECT_EQ(s.GetInt("coins"), 120);
  EXPECT_TRUE(SetAside().empty());
  s.SetInt("trophys", 1);
  ASSERT_TRUE(s.Save());
  SettingsStore again;
  again.Open(dir);
  EXPECT_EQ(again.GetInt("coins"), 120);
  EXPECT_EQ(again.GetInt("trophys"), 1);
}

TEST_F(Settings, AFailedSaveIsReportedAndTheValuesWaitForTheNextOne) {
  SettingsStore s;
  s.Open(dir);
  s.SetInt("coins", 50);
  fs::remove_all(dir);  // the disk refuses the write
  EXPECT_FALSE(s.Save());
  EXPECT_FALSE(warnings.empty());
  EXPECT_EQ(s.GetInt("coins"), 50);
  fs::create_directories(dir);
  ASSERT_TRUE(s.Save());
  SettingsStore again;
  again.Open(dir);
  EXPECT_EQ(again.GetInt("coins"), 50);
}

TEST_F(Settings, DataFolderPrefersTheCommandLineThenTheEnvironmentAndCreatesIt) {
  const fs::path fromFlag = dir / "flag" / "nested";
  const fs::path fromEnv = dir / "env";
  const char* before = std::getenv("TUMBLEMATES_DATA_DIR");
  const std::string saved = before ? before : "";
  ::setenv("TUMBLEMATES_DATA_DIR", fromEnv.c_str(), 1);
  EXPECT_EQ(platform::DataFolder::Resolve(fromFlag.string()), fromFlag);
  EXPECT_TRUE(fs::is_directory(fromFlag));
  EXPECT_EQ(platform::DataFolder::Resolve(""), fromEnv);
  EXPECT_TRUE(fs::is_directory(fromEnv));
  if (before) {
    ::setenv("TUMBLEMATES_DATA_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TUMBLEMATES_DATA_DIR");
  }
}

}  // namespace
