#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/ContentError.h"
#include "content/JsonFile.h"

namespace {

// Whole numbers must fit 32 bits as written: no wrapping of 2^63 and above into range.
TEST(JsonFileInt, AcceptsExactlyTheThirtyTwoBitWholeNumbers) {
  // Both limits are tried together with their outer neighbours. 4294967297 is 2^32 + 1 and would
  // become 1 if only its low 32 bits were kept. 1.0 and 1e3 have whole values, but the parser
  // holds them as floating point, so they are refused.
  const struct {
    const char* text;
    bool valid;
    int value;
  } cases[] = {
      {"0", true, 0},
      {"-2147483648", true, -2147483648},
      {"2147483647", true, 2147483647},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"4294967297", false, 0},
      {"9223372036854775808", false, 0},
      {"18446744073709551615", false, 0},
      {"18446744073709551614", false, 0},
      {"1.0", false, 0},
      {"1e3", false, 0},
      {"\"7\"", false, 0},
      {"true", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const nlohmann::json object = nlohmann::json::parse(std::string(R"({"n": )") + c.text + "}");
    if (c.valid) {
      EXPECT_EQ(game::JsonFile::Int("f.json", object, "n", "entry"), c.value);
    } else {
      EXPECT_THROW(game::JsonFile::Int("f.json", object, "n", "entry"), game::ContentError);
    }
  }
}

}  // namespace

namespace {

// A file read again is the file as it is now: a rewrite of the same length, a broken rewrite
// and a mended one each read as written, however often the same text was read before.
TEST(JsonFileLoad, ReadsAFileAsItIsNowAfterEveryRewrite) {
  const auto dir = std::filesystem::temp_directory_path() / ("tm_jsonfile_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "stages.json";
  const auto write = [&file](const std::string& text) { std::ofstream(file, std::ios::trunc) << text; };
  write(R"({"n": 1})");
  EXPECT_EQ(game::JsonFile::Load(file).at("n"), 1);
  EXPECT_EQ(game::JsonFile::Load(file).at("n"), 1);
  write(R"({"n": 2})");
  EXPECT_EQ(game::JsonFile::Load(file).at("n"), 2);
  write(R"({"n": )");
  EXPECT_THROW(game::JsonFile::Load(file), game::ContentError);
  write(R"({"n": 2})");
  nlohmann::json loaded = game::JsonFile::Load(file);
  loaded["n"] = 3;  // the caller's copy: the next load does not see the change
  EXPECT_EQ(game::JsonFile::Load(file).at("n"), 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
