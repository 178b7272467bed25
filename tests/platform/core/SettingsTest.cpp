/*
 * Runs SettingsStore on real files in a scratch folder and checks what comes back, what happens to
 * unusable files and which copy wins. Open reads the folder, setters change values in memory, and
 * Save writes them while the former file becomes settings.json.bak. A damaged file is moved to a
 * settings.json.corrupt- name, and the backup or else the caller's defaults take its place.
 * Opening a second store on the same folder plays the part of the next program start. The fixture
 * collects log messages above Info, so tests can also count the reports.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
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
    // Process id and test name keep parallel runs apart. The name of a parameterized test contains
    // a slash, so its folder is nested and create_directories has to make the parent too.
    dir = fs::temp_directory_path() / ("tm-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::Log::SetSink([this](platform::LogLevel level, const std::string& m) {
      if (level != platform::LogLevel::Info) warnings.push_back(m);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be taken out before the fixture is destroyed.
    platform::Log::SetSink({});
    fs::remove_all(dir);
  }
  fs::path File(const std::string& suffix = "") const { return dir / ("settings.json" + suffix); }
  // The stream is a temporary and closes at the end of the statement, so the whole text is in the
  // file before a store opens it.
  void Write(const fs::path& file, const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Lists the files moved away under the main file's name, in whatever order the directory yields
  // them.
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
  // A new store has nothing in memory, so what it returns must come from the file.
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
  // The two are 1.5 and 9999999999. The text in coins and the number in nickname are valid values
  // of the other type and raise no warning.
  EXPECT_EQ(warnings.size(), 2u) << "one per value that is neither a 32-bit integer nor a text";
  EXPECT_TRUE(SetAside().empty()) << "a readable file with odd values is not damaged";
}

// Values of 2^63 and above arrive as unsigned JSON numbers; none of them may wrap into range.
TEST_F(Settings, IntegersOutsideThirtyTwoBitsReadAsTheDefault) {
  // Plain narrowing would let several of these through: 4294967295 cut to 32 bits is -1. The first
  // two lie just outside the range, and the last exceeds even an unsigned 64-bit integer.
  const char* values[] = {"2147483648",          "-2147483649",          "4294967295",          "9223372036854775807",
                          "9223372036854775808", "18446744073709551615", "18446744073709551616"};
  for (const char* v : values) {
    SCOPED_TRACE(v);
    warnings.clear();
    Write(File(), std::string(R"({"coins": )") + v + "}");
    SettingsStore s;
    s.Open(dir);
    EXPECT_EQ(s.GetInt("coins", 77), 77);
    EXPECT_EQ(warnings.size(), 1u);
  }
}

TEST_F(Settings, ValuesOfOtherKindsAreWrittenBackAsTheyWere) {
  const nlohmann::json foreign = nlohmann::json::parse(
      R"({"volume": 0.75, "vibrate": true, "friends": [1, "two", null], "window": {"w": 540}, "none": null,
          "big": 18446744073709551615})");
  // coins goes into a copy, so foreign still lists just the values that must come through the
  // save.
  nlohmann::json file = foreign;
  file["coins"] = 5;
  Write(File(), file.dump());
  SettingsStore s;
  s.Open(dir);
  EXPECT_TRUE(s.HasKey("volume"));
  // Reading a boolean as text gives the default, yet the boolean must still be written back below.
  EXPECT_EQ(s.GetString("vibrate", "d"), "d");
  s.SetInt("coins", 6);
  s.SetInt("big", 1);
  ASSERT_TRUE(s.Save());
  const nlohmann::json saved = nlohmann::json::parse(Read(File()));
  for (const auto& [key, value] : foreign.items())
    if (key != "big") {
      EXPECT_EQ(saved.at(key), value) << key;
    }
  EXPECT_EQ(saved.at("coins"), 6);
  EXPECT_EQ(saved.at("big"), 1) << "a value the game sets replaces the kept one";
}

// The file is outside input: whatever sits at its name, start-up goes on.
TEST_F(Settings, AnythingButASmallRegularFileIsSetAside) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // Opening a fifo for reading blocks while nobody writes to it, and /dev/zero never ends. The
  // oversized file is valid JSON with coins 1, so a result of 3 shows that it was refused for its
  // size and the backup read.
  const Case cases[] = {
      {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"over the size cap",
       [this](const fs::path& f) {
         Write(f, R"({"coins": 1, "pad": ")" + std::string(SettingsStore::kMaxFileBytes, 'x') + "\"}");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, so that the single file set aside below belongs to this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    warnings.clear();
    c.make(File());
    Write(File(".bak"), R"({"coins": 3})");
    // A blocked or endless read never returns: run it aside and stop the whole program
    // when it does not come back, before it eats the memory.
    auto opened = std::async(std::launch::async, [this] {
      auto s = std::make_unique<SettingsStore>();
      s->Open(dir);
      return s;
    });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      std::fprintf(stderr, "%s: Open did not return\n", c.name);
      // A failed assertion would not be enough: the destructor of a future from std::async waits
      // for its task, so leaving the test would hang. _Exit runs no destructors.
      std::_Exit(1);
    }
    const auto s = opened.get();
    EXPECT_EQ(s->GetInt("coins", -1), 3);
    EXPECT_EQ(SetAside().size(), 1u);
    // symlink_status looks at the link itself. A plain status call would follow it and report on
    // /dev/zero instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(File())));
    EXPECT_EQ(warnings.size(), 1u);
    s->SetInt("coins", 4);
    EXPECT_TRUE(s->Save());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
  }
}

TEST_F(Settings, DamagedFilesInTheSameSecondAreAllKept) {
  for (int i = 0; i < 3; ++i) {
    Write(File(), "{broken " + std::to_string(i));
    SettingsStore s;
    s.Open(dir);
  }
  std::vector<std::string> kept;
  for (const fs::path& p : SetAside()) kept.push_back(Read(p));
  // Directory order is unspecified, so the texts are sorted before the comparison.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"{broken 0", "{broken 1", "{broken 2"}));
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
  // The second save moved the file with coins 1 to the backup name, so with the main file gone the
  // older value comes back.
  EXPECT_EQ(fromBackup.GetInt("coins"), 1);
  EXPECT_FALSE(fs::exists(File(".tmp")));
}

struct DamageCase {
  // Also becomes part of the test's name, so it must be unique and free of spaces.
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
  // Must stop the test on failure, since aside[0] is used below. In the garbage case the broken
  // backup adds no entry of this name.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(s.SetAsidePath(), aside[0]);
  // Needs a non-null text, which all the cases of this suite provide.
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

// The array is valid JSON but holds no keys, so it counts as damaged too. A result of -1 is the
// default passed by the test and means that no usable backup was found.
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
  // Saving again has to work with the leftover file still in the folder.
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
  // No value is set again in between, so the failed save must not have marked coins as written.
  ASSERT_TRUE(s.Save());
  SettingsStore again;
  again.Open(dir);
  EXPECT_EQ(again.GetInt("coins"), 50);
}

TEST_F(Settings, DataFolderPrefersTheCommandLineThenTheEnvironmentAndCreatesIt) {
  // Two missing levels, so the folder's parent has to be created as well.
  const fs::path fromFlag = dir / "flag" / "nested";
  const fs::path fromEnv = dir / "env";
  const char* before = std::getenv("TUMBLEMATES_DATA_DIR");
  // Copied at once, because the pointer from getenv may no longer be valid after setenv.
  const std::string saved = before ? before : "";
  ::setenv("TUMBLEMATES_DATA_DIR", fromEnv.c_str(), 1);
  // The variable is set as well at this point, so the result shows that the flag wins.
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
