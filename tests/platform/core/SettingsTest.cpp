/*
 * Checks that a settings store brings values through type mismatches, hand edits, damage, failed
 * saves and odd things at the file's name. A typical test writes settings.json or its .bak by hand
 * into a temporary folder of its own, opens a store there, reads and saves, then opens a second
 * store to see what reached the disk. The fixture's log sink collects the messages, so tests also
 * pin how often a problem is said and in which words. The last test covers how the data folder is
 * chosen.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
    // The process id keeps test programs that run side by side apart, and the test name separates
    // the tests of one run. Leftovers under the same name are cleared first, since a stale
    // settings.json would be loaded by Open.
    dir = fs::temp_directory_path() / ("tm-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The sink captures the fixture by pointer, so TearDown has to replace it before the fixture
    // is destroyed.
    platform::Log::SetSink([this](platform::LogLevel level, const std::string& m) {
      if (level != platform::LogLevel::Info) warnings.push_back(m);
    });
  }
  void TearDown() override {
    platform::Log::SetSink({});
    fs::remove_all(dir);
  }
  // A save and the wait for its writer thread, for tests that look at the disk next.
  static bool SaveNow(SettingsStore& s) { return s.Save() && s.Flush(); }
  fs::path File(const std::string& suffix = "") const { return dir / ("settings.json" + suffix); }
  // The temporary stream closes at the end of the statement, so the bytes have left its buffer
  // before a test calls Open. Binary mode keeps them exact for the byte comparisons.
  void Write(const fs::path& file, const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Finds set-aside files by their name prefix alone, in whatever order the directory gives them.
  // Tests that expect several must sort what they read.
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
    s.SetInt("coins", -351);
    ASSERT_TRUE(s.Save());
    // The second save differs from the first (-351, then -350), so the load below shows that the
    // later one won.
    s.SetInt("coins", -350);
    ASSERT_TRUE(s.Save());  // while the first may still be in flight; the store's end waits for it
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

TEST_F(Settings, AKeyOfAnotherTypeReadsAsTheDefaultWithAWarning) {
  Write(File(), R"({"coins": "many", "nickname": 7, "skin": 1.5, "trophys": 3})");
  SettingsStore s;
  s.Open(dir);
  EXPECT_EQ(s.GetInt("coins", -1), -1);
  EXPECT_EQ(s.GetString("nickname", "player"), "player");
  EXPECT_EQ(s.GetInt("skin", 4), 4);
  EXPECT_EQ(s.GetInt("trophys"), 3);
  EXPECT_EQ(s.GetInt("coins", -1), -1);
  // Four reads hit a value of the wrong kind, but the second read of coins adds nothing: coins,
  // nickname and skin make three.
  EXPECT_EQ(warnings.size(), 3u) << "one per value of another kind, said once";
  EXPECT_TRUE(SetAside().empty()) << "a readable file with odd values is not damaged";
}

// Hand edits: a number typed as a text, a number beyond 32 bits and one beyond a double's
// range are each read as well as they can be, said, and not lost on the next save.
TEST_F(Settings, HandEditedValuesAreReadAsNearAsTheyCanBeAndSaid) {
  struct Case {
    const char* value;
    int expected;  // GetInt("coins", -7)
  };
  // Whole numbers outside the int range are clamped to the nearer end, so 4294967295 reads as
  // 2147483647, and a text holding a number is read as that number. What has no usable number,
  // such as 1e400 or a list, gives the caller's default of -7. The lowest int is spelled
  // -2147483647 - 1 because 2147483648 does not fit an int and its negation would have a wider
  // type.
  const Case cases[] = {
      {R"("100")", 100},
      {"2147483648", 2147483647},
      {"-2147483649", -2147483647 - 1},
      {"4294967295", 2147483647},
      {"9223372036854775808", 2147483647},
      {"18446744073709551615", 2147483647},
      {"18446744073709551616", 2147483647},
      {"-99999999999999999999", -2147483647 - 1},
      {"1e400", -7},
      {"[1, -1e400]", -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    warnings.clear();
    Write(File(), std::string(R"({"trophys": 2, "coins": )") + c.value + "}");
    SettingsStore s;
    s.Open(dir);
    EXPECT_TRUE(SetAside().empty()) << "the rest of the file stands";
    EXPECT_EQ(s.GetInt("trophys"), 2);
    EXPECT_EQ(s.GetInt("coins", -7), c.expected);
    // One warning covers both the load and the read, whichever of the two noticed the value.
    EXPECT_EQ(warnings.size(), 1u);
    // Changing another key makes the save write a new file, which has to carry the odd coins value
    // along.
    s.SetInt("trophys", 3);
    ASSERT_TRUE(SaveNow(s));
    SettingsStore again;
    again.Open(dir);
    EXPECT_EQ(again.GetInt("coins", -7), c.expected) << "a save keeps it";
  }
}

TEST_F(Settings, ValuesOfOtherKindsAreWrittenBackAsTheyWere) {
  // These values have kinds or sizes that the int and string readers do not handle. They are
  // parsed once here so that the saved file can be compared by value, whatever its spacing.
  const nlohmann::json foreign = nlohmann::json::parse(
      R"({"volume": 0.75, "vibrate": true, "friends": [1, "two", null], "window": {"w": 540}, "none": null,
          "big": 18446744073709551615})");
  nlohmann::json file = foreign;
  file["coins"] = 5;
  Write(File(), file.dump());
  SettingsStore s;
  s.Open(dir);
  EXPECT_TRUE(s.HasKey("volume"));
  EXPECT_EQ(s.GetString("vibrate", "d"), "d");
  s.SetInt("coins", 6);
  // The largest unsigned 64-bit number is replaced by a plain int, so the loop below skips this
  // key and it is checked on its own.
  s.SetInt("big", 1);
  ASSERT_TRUE(SaveNow(s));
  const nlohmann::json saved = nlohmann::json::parse(Read(File()));
  for (const auto& [key, value] : foreign.items())
    if (key != "big") {
      EXPECT_EQ(saved.at(key), value) << key;
    }
  EXPECT_EQ(saved.at("coins"), 6);
  EXPECT_EQ(saved.at("big"), 1) << "a value the game sets replaces the kept one";
}

// Numbers with a fraction are read as written and kept as written; whole-number readers
// refuse them with a warning.
TEST_F(Settings, NumbersWithAFractionAreReadByTheFloatReader) {
  // One key per kind: a fraction, an exponent, a whole number, a text, a list and a number too
  // large for a double. Only the first three have a float to give; the others fall back to -1.
  Write(File(), R"({"a": 0.25, "b": 1.0e-1, "c": 3, "d": "0.5", "e": [1], "f": 1e400})");
  SettingsStore s;
  s.Open(dir);
  EXPECT_EQ(warnings.size(), 2u) << "only the list and the number beyond a double's range are said at load";
  warnings.clear();
  EXPECT_FLOAT_EQ(s.GetFloat("a", -1.0f), 0.25f);
  EXPECT_FLOAT_EQ(s.GetFloat("b", -1.0f), 0.1f);
  EXPECT_FLOAT_EQ(s.GetFloat("c", -1.0f), 3.0f);
  EXPECT_FLOAT_EQ(s.GetFloat("d", -1.0f), -1.0f);
  EXPECT_FLOAT_EQ(s.GetFloat("e", -1.0f), -1.0f);
  EXPECT_FLOAT_EQ(s.GetFloat("f", -1.0f), -1.0f);
  EXPECT_EQ(s.GetInt("a", -1), -1);
  // The list and the oversized number were said at load, so reading them adds nothing. The two new
  // warnings come from d in GetFloat and a in GetInt.
  EXPECT_EQ(warnings.size(), 2u) << "the text and the fraction read by GetInt";

  s.SetFloat("g", 0.8f);
  s.SetFloat("h", 1.0f);
  s.SetFloat("i", std::nanf(""));
  ASSERT_TRUE(SaveNow(s));
  // The exponent form 1.0e-1 shows that the original text was kept instead of being formatted
  // again. The new values come out as 0.8 and 1, not as the longer digits a float has when widened
  // to double, and key i is missing because JSON has no NaN.
  EXPECT_EQ(Read(File()), R"({"a":0.25,"b":1.0e-1,"c":3,"d":"0.5","e":[1],"f":1e400,"g":0.8,"h":1})"
                          "\n")
      << "kept as written, new ones in their shortest form, the NaN not at all";
  SettingsStore again;
  again.Open(dir);
  EXPECT_FLOAT_EQ(again.GetFloat("g"), 0.8f);
  EXPECT_FLOAT_EQ(again.GetFloat("h"), 1.0f);
}

TEST_F(Settings, AKeptValueIsWrittenBackByteForByte) {
  const std::string odd = R"([ 1,  "two" ,{"w" :0.50}, 1.0e2 ])";
  Write(File(), "{\n  \"coins\" : 5,\n  \"odd\": " + odd + "\n}\n");
  SettingsStore s;
  s.Open(dir);
  ASSERT_TRUE(SaveNow(s));
  // Spacing around keys and between members goes, while spacing inside the kept value stays.
  EXPECT_EQ(Read(File()), "{\"coins\":5,\"odd\":" + odd + "}\n");
}

// Whatever was read, a save never writes a file the next start would refuse.
TEST_F(Settings, ASaveNeverGrowsTheFilePastTheLimit) {
  const size_t limit = SettingsStore::kMaxFileBytes;
  std::string zeros = "[0";
  // This makes 150,000 elements in 300,001 bytes, so a writer that added a space or a line break
  // per element would make the file much larger.
  for (int i = 1; i < 150000; ++i) zeros += ",0";
  zeros += "]";
  // The loop adds 4 bytes at a time and stops between limit - 100 and limit - 97, and the closing
  // bracket adds 2. With the 27 bytes around it the whole text ends at most 68 bytes under the
  // limit, so a nickname of 500 characters cannot fit beside it.
  std::string spaced = "[ 0";
  while (spaced.size() < limit - 100) spaced += " , 0";
  spaced += " ]";
  std::string nested;
  // Each list takes 62 bytes plus a comma, 629,999 bytes for all of them. Indented output would
  // add line breaks and spaces at every level.
  for (int i = 0; i < 10000; ++i) nested += (i ? "," : "") + std::string(31, '[') + std::string(31, ']');
  struct Case {
    const char* name;
    std::string foreign;
    std::string nickname;  // a value the game sets before saving
    bool foreignKept;
  };
  const Case cases[] = {
      {"150,000 zeros", zeros, "", true},
      {"spaced out to the limit", spaced, "", true},
      {"10,000 lists 31 deep", "[" + nested + "]", "", true},
      {"the game's own value pushes it over", spaced, std::string(500, 'n'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    warnings.clear();
    const std::string text = R"({"coins": 540, "foreign": )" + c.foreign + "}";
    // A text over the limit would be set aside by Open, and the case would then test something
    // else.
    ASSERT_LE(text.size(), limit);
    Write(File(), text);
    SettingsStore s;
    s.Open(dir);
    ASSERT_TRUE(s.HasKey("foreign"));
    if (!c.nickname.empty()) s.SetString("nickname", c.nickname);
    s.SetInt("coins", 541);
    ASSERT_TRUE(SaveNow(s));
    EXPECT_LE(fs::file_size(File()), limit);
    const bool dropped =
        std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) { return w.find("dropped") != w.npos; });
    // Values the game set itself take precedence: when not everything fits, the foreign value
    // goes, and coins and nickname are still there after a reload.
    EXPECT_EQ(dropped, !c.foreignKept) << "a dropped value is said";
    SettingsStore again;
    again.Open(dir);
    EXPECT_TRUE(SetAside().empty());
    EXPECT_EQ(again.GetInt("coins"), 541);
    EXPECT_EQ(again.GetString("nickname"), c.nickname);
    EXPECT_EQ(again.HasKey("foreign"), c.foreignKept);
  }
}

// A file the game may not read is not damaged: it stays, and is not saved over.
TEST_F(Settings, AFileThatCannotBeReadIsLeftWhereItIs) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file, so permission cannot be denied";
  Write(File(), R"({"coins": 540})");
  fs::permissions(File(), fs::perms::none);
  SettingsStore s;
  s.Open(dir);
  EXPECT_EQ(s.GetInt("coins", -1), -1);
  ASSERT_EQ(warnings.size(), 1u);
  // The reason must be the refused access. Calling the file damaged would suggest that its content
  // had been looked at.
  EXPECT_NE(warnings[0].find("permission denied"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[0].find("damaged"), std::string::npos) << warnings[0];
  s.SetInt("coins", 40);
  // A save that went through would replace 540 coins nobody could read with the 40 set above.
  EXPECT_FALSE(SaveNow(s));
  // The test needs the permission back to compare the bytes itself.
  fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(SetAside().empty());
  EXPECT_EQ(Read(File()), R"({"coins": 540})");
}

// The warning says what was done, not what was meant to be done.
TEST_F(Settings, TheWarningSaysWhatHappened) {
  struct Case {
    const char* name;
    // A function, not ready-made files, because the folder is emptied before each case and the
    // files must be made after that.
    std::function<void()> make;
    std::function<fs::path()> folder;
    std::vector<std::string> said, notSaid;
  };
  const Case cases[] = {
      {"a damaged file and a damaged backup",
       [this] {
         Write(File(), "{broken");
         Write(File(".bak"), "{broken too");
       },
       [this] { return dir; },
       {"moved it to", "the backup", "too; starting from defaults"},
       {"using the backup"}},
      {"a damaged file and a good backup",
       [this] {
         Write(File(), "{broken");
         Write(File(".bak"), R"({"coins": 3})");
       },
       [this] { return dir; },
       {"moved it to", "using the backup"},
       {"defaults"}},
      {"a data folder that is a file",
       [this] { Write(dir / "plain", "x"); },
       [this] { return dir / "plain"; },
       {"is not a folder", "not saved"},
       {"moved it", "damaged"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    warnings.clear();
    c.make();
    SettingsStore s;
    s.Open(c.folder());
    // The fate of the file and of its backup share one message, so the fragments are all looked
    // for in the first entry.
    ASSERT_EQ(warnings.size(), 1u);
    for (const std::string& w : c.said) EXPECT_NE(warnings[0].find(w), std::string::npos) << warnings[0];
    for (const std::string& w : c.notSaid) EXPECT_EQ(warnings[0].find(w), std::string::npos) << warnings[0];
  }
}

// The file is outside input: whatever sits at its name, start-up goes on.
TEST_F(Settings, AnythingButASmallRegularFileIsSetAside) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"over the size cap",
       [this](const fs::path& f) {
         // The padding alone is as long as the cap, so the text around it takes the file over.
         Write(f, R"({"coins": 1, "pad": ")" + std::string(SettingsStore::kMaxFileBytes, 'x') + "\"}");
       }},
      {"nested too deep",
       [this](const fs::path& f) {
         // Small enough in bytes but 100,000 levels deep, which a parser that calls itself for
         // each level could answer with a stack overflow.
         Write(f, R"({"coins":500,"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    warnings.clear();
    c.make(File());
    // The 3 tells the backup apart from the default of -1 and from the 1 and 500 inside the two
    // oddly shaped files.
    Write(File(".bak"), R"({"coins": 3})");
    // A blocked or endless read never returns: run it aside and stop the whole program
    // when it does not come back, before it eats the memory.
    auto opened = std::async(std::launch::async, [this] {
      // The store is held by pointer so that it can leave the task through the future and be used
      // further on this thread.
      auto s = std::make_unique<SettingsStore>();
      s->Open(dir);
      return s;
    });
    // The destructor of a future from std::async waits for its task, so a failed assertion would
    // hang here as well. _Exit ends the process without running destructors.
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      std::fprintf(stderr, "%s: Open did not return\n", c.name);
      std::_Exit(1);
    }
    const auto s = opened.get();
    EXPECT_EQ(s->GetInt("coins", -1), 3);
    EXPECT_EQ(SetAside().size(), 1u);
    // symlink_status looks at the link itself. Following it would report on /dev/zero, which
    // exists whether or not the link was moved away.
    EXPECT_FALSE(fs::exists(fs::symlink_status(File())));
    EXPECT_EQ(warnings.size(), 1u);
    s->SetInt("coins", 4);
    EXPECT_TRUE(SaveNow(*s));
    // The save must leave a real file at the name, not write through whatever was there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
  }
}

TEST_F(Settings, DamagedFilesInTheSameSecondAreAllKept) {
  for (int i = 0; i < 3; ++i) {
    // Open has moved the previous file away by now, so each round damages a new one. The digit in
    // the text shows whether a later file replaced an earlier one.
    Write(File(), "{broken " + std::to_string(i));
    SettingsStore s;
    s.Open(dir);
  }
  std::vector<std::string> kept;
  for (const fs::path& p : SetAside()) kept.push_back(Read(p));
  // Directory order is unspecified, so the contents are sorted before they are compared.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"{broken 0", "{broken 1", "{broken 2"}));
}

TEST_F(Settings, SaveKeepsThePreviousFileAsTheBackup) {
  SettingsStore s;
  s.Open(dir);
  s.SetInt("coins", 1);
  ASSERT_TRUE(SaveNow(s));
  s.SetInt("coins", 2);
  ASSERT_TRUE(SaveNow(s));
  SettingsStore fromBackup;
  // With the main file gone, Open can only answer from the backup, which must hold the first
  // save's 1 and not the second's 2.
  fs::remove(File());
  fromBackup.Open(dir);
  EXPECT_EQ(fromBackup.GetInt("coins"), 1);
  EXPECT_FALSE(fs::exists(File(".tmp")));
}

// One start-up situation. The file under test is damaged in every case, and the backup decides
// which coins value is expected.
struct DamageCase {
  const char* name;
  const char* file;    // settings.json (nullptr: none)
  const char* backup;  // settings.json.bak (nullptr: none)
  int expectedCoins;   // -1: defaults
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Joins the temporary folder and warning list of Settings to the case parameter.
class DamagedFile : public Settings, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsSetAsideAndTheBackupUsedWhenGoodElseDefaults) {
  const DamageCase c = GetParam();
  if (c.file) Write(File(), c.file);
  if (c.backup) Write(File(".bak"), c.backup);
  SettingsStore s;
  s.Open(dir);
  EXPECT_EQ(s.GetInt("coins", -1), c.expectedCoins);

  const auto aside = SetAside();
  // The garbage case has a broken backup too, yet one file is expected: a damaged backup leaves
  // nothing under this prefix.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(s.SetAsidePath(), aside[0]);
  EXPECT_EQ(Read(aside[0]), c.file) << "the damaged bytes are kept as they were";
  EXPECT_FALSE(warnings.empty());

  // The next save writes a good file; the damaged one stays where it was put.
  s.SetInt("coins", 9);
  ASSERT_TRUE(SaveNow(s));
  SettingsStore again;
  again.Open(dir);
  EXPECT_EQ(again.GetInt("coins"), 9);
  EXPECT_EQ(Read(aside[0]), c.file);
}

// Without a good backup, either none at all or a broken one, the reader gets the default of -1.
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
  // The cut-off temporary file says 5. Reading 120 shows that Open did not take its value from
  // there.
  EXPECT_EQ(s.GetInt("coins"), 120);
  EXPECT_TRUE(SetAside().empty());
  s.SetInt("trophys", 1);
  ASSERT_TRUE(SaveNow(s));
  SettingsStore again;
  again.Open(dir);
  EXPECT_EQ(again.GetInt("coins"), 120);
  EXPECT_EQ(again.GetInt("trophys"), 1);
}

TEST_F(Settings, AFailedSaveIsReportedAndTheValuesWaitForTheNextOne) {
  SettingsStore s;
  s.Open(dir);
  s.SetInt("coins", 50);
  // A save does not create the data folder again, so removing it is enough to make the write fail,
  // for root as well.
  fs::remove_all(dir);  // the disk refuses the write
  EXPECT_FALSE(SaveNow(s));
  EXPECT_FALSE(warnings.empty());
  EXPECT_EQ(s.GetInt("coins"), 50);
  fs::create_directories(dir);
  // No value is set again before this save: the failed one must have left the store with something
  // still to write.
  ASSERT_TRUE(SaveNow(s));
  SettingsStore again;
  again.Open(dir);
  EXPECT_EQ(again.GetInt("coins"), 50);
}

TEST_F(Settings, DataFolderPrefersTheCommandLineThenTheEnvironmentAndCreatesIt) {
  const fs::path fromFlag = dir / "flag" / "nested";
  const fs::path fromEnv = dir / "env";
  const char* before = std::getenv("TUMBLEMATES_DATA_DIR");
  // A later setenv may invalidate the pointer from getenv, so the text is copied before the
  // variable changes.
  const std::string saved = before ? before : "";
  ::setenv("TUMBLEMATES_DATA_DIR", fromEnv.c_str(), 1);
  // The variable is set at this point, so this shows that the flag wins. The nested path shows
  // that missing parent folders are created as well.
  EXPECT_EQ(platform::DataFolder::Resolve(fromFlag.string()), fromFlag);
  EXPECT_TRUE(fs::is_directory(fromFlag));
  EXPECT_EQ(platform::DataFolder::Resolve(""), fromEnv);
  EXPECT_TRUE(fs::is_directory(fromEnv));
  // The environment belongs to the whole process, so the variable is put back, or removed if it
  // was not set, for the tests that follow.
  if (before) {
    ::setenv("TUMBLEMATES_DATA_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TUMBLEMATES_DATA_DIR");
  }
}

}  // namespace
