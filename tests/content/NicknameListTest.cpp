/*
 * Checks that blank lines never become nicknames, first on short texts given to Parse and then on
 * the nicknames.txt asset, taken through Load and the pool's own ParseNicknames.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/NicknameList.h"
#include "match/BotNicknames.h"

namespace {

TEST(NicknameList, BlankLinesAreNoNames) {
  const struct {
    const char* text;
    const char* names;
  } cases[] = {
      {"Ann\nBo\n", "Ann\nBo"},
      {"Ann\n\nBo", "Ann\nBo"},
      {"\n\nAnn\n \t\r\n\r\nBo\n\n", "Ann\nBo"},
      {"Ann\r\nBo\r\n", "Ann\r\nBo\r"},
      {" Ann \nBo", " Ann \nBo"},
      {"", ""},
      {"\n \n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(game::NicknameList::Parse(c.text), c.names);
  }
}

TEST(NicknameList, TheShippedListGivesNoEmptyName) {
  game::BotNicknames pool;
  pool.nicknamesAsset = game::NicknameList::Load(std::filesystem::path(TUMBLEMATES_ASSETS_DIR) / "nicknames.txt");
  pool.ParseNicknames();
  EXPECT_GE(pool.nicknames.size(), 15u);
  // The search gives npos for a name made of spaces, tabs or carriage returns and also for an
  // empty one.
  for (const std::string& name : pool.nicknames) EXPECT_NE(name.find_first_not_of(" \t\r"), std::string::npos);
}

}  // namespace
