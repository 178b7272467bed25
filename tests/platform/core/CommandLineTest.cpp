/*
 * Feeds argument lists to the command line parser and checks both outcomes: filled options with an
 * empty error, or no options and one printable error line. The rejected inputs are a table, so a
 * new rule needs only a new row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

using Args = std::vector<std::string>;

namespace {

TEST(CommandLine, GoodFlagsParse) {
  std::string error;
  // Covers the edges of the accepted ranges too: the seed is the largest unsigned 64-bit number,
  // and 0 frames is valid although 0 stages is refused in the table below.
  const auto o = app::ParseCommandLine({"--headless",       "--autoplay",
                                        "--seed",           "18446744073709551615",
                                        "--stages",         "2",
                                        "--frames",         "0",
                                        "--data-dir",       "/tmp/x",
                                        "--language",       "pt_BR",
                                        "--screenshot",     "a.png",
                                        "--demo",           "ragdoll",
                                        "--race",           "--fullscreen",
                                        "--window",         "960x540",
                                        "--profile-frames", "frames.csv"},
                                       error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(o->headless && o->autoplay && o->race && o->fullscreen);
  EXPECT_FALSE(o->help);
  EXPECT_EQ(o->seed, 18446744073709551615ull);
  EXPECT_EQ(o->stages, 2);
  EXPECT_EQ(o->frames, 0);
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(o->language, "pt_BR");
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_EQ(o->demo, "ragdoll");
  EXPECT_EQ(o->profileFrames, "frames.csv");
  EXPECT_EQ(o->windowWidth, 960);
  EXPECT_EQ(o->windowHeight, 540);

  // An empty argument list is valid and reuses the same error string, which the good run left
  // empty.
  const auto none = app::ParseCommandLine({}, error);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->headless || none->seed || none->frames || none->stages);
  // The result is used without a check, so -h alone has to parse as a success.
  EXPECT_TRUE(app::ParseCommandLine({"-h"}, error)->help);
  EXPECT_NE(app::HelpText().find("--seed"), std::string::npos);
}

// One rejected argument list with a piece of text its error has to contain, either the flag or the
// bad value.
struct BadCase {
  Args args;
  const char* mentions;  // the error line names this
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, GivesOneClearErrorLine) {
  std::string error;
  EXPECT_FALSE(app::ParseCommandLine(GetParam().args, error));
  EXPECT_FALSE(error.empty());
  // The message repeats user input, so this holds only if line breaks in the input are escaped.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// The rows cover unknown flags, stray words, missing or empty values and numbers out of range:
// 99999999999 does not fit in 32 bits, and 12x has a valid start but a trailing letter. A window
// of 10x10 is well formed and still refused. The last two rows carry control characters, which
// must come out as text: a newline as \x0a, an escape as \x1b. The doubled backslashes here stand
// for that visible form.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadCommandLine,
    ::testing::Values(BadCase{{"--bogus"}, "--bogus"}, BadCase{{"--headless", "extra"}, "extra"},
                      BadCase{{"--frames"}, "--frames"}, BadCase{{"--frames", "-3"}, "-3"},
                      BadCase{{"--frames", "12x"}, "12x"}, BadCase{{"--frames", "99999999999"}, "99999999999"},
                      BadCase{{"--seed", "-1"}, "--seed"}, BadCase{{"--seed", "abc"}, "abc"},
                      BadCase{{"--stages", "0"}, "--stages"}, BadCase{{"--stages", ""}, "--stages"},
                      BadCase{{"--language", "Klingon"}, "Klingon"}, BadCase{{"--demo", "menu"}, "menu"},
                      BadCase{{"--data-dir", ""}, "--data-dir"}, BadCase{{"--screenshot"}, "--screenshot"},
                      BadCase{{"--profile-frames", "f.csv"}, "--profile-frames"},
                      BadCase{{"--headless", "--profile-frames", ""}, "--profile-frames"},
                      BadCase{{"--window", "960"}, "960"}, BadCase{{"--window", "10x10"}, "10x10"},
                      BadCase{{"--window", "960x540x2"}, "960x540x2"}, BadCase{{"--window"}, "--window"},
                      BadCase{{"--auto\nplay"}, "'--auto\\x0aplay'"},
                      BadCase{{"--seed", "1\r\x1b[2J"}, "1\\x0d\\x1b[2J"}));

}  // namespace
