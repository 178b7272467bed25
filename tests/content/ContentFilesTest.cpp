/*
 * Feeds unusable files to the content readers and checks that each is refused with a ContentError
 * whose message points at the cause. A test writes a file into its own temporary folder, runs a
 * reader through Refusal and searches the returned text. One test covers what can sit at a file's
 * name, the others cover text that can be read but makes no usable content.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "content/ContentError.h"
#include "content/JsonFile.h"
#include "content/NicknameList.h"
#include "content/SelectionLayout.h"
#include "content/SkinCatalogue.h"
#include "platform/render/Texture.h"
#include "support/OutsideFiles.h"

namespace {

namespace fs = std::filesystem;

class ContentFiles : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test name, so neither parallel runs nor other
  // tests of this fixture share it. Removing it first clears whatever an earlier process with the
  // same id left behind.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tm-content-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The ContentError's message, or "" when `read` accepted the file.
  static std::string Refusal(const std::function<void()>& read) {
    // Only ContentError becomes text. Another exception type passes through and fails the test, so
    // a reader cannot satisfy these checks by throwing something else.
    try {
      read();
    } catch (const game::ContentError& e) {
      return e.what();
    }
    return "";
  }
  fs::path dir;
};

// Every content reader goes through one bounded reader: whatever sits at the file's name,
// start-up stops at once with one line that names the file and says what is there.
TEST_F(ContentFiles, AnythingButARegularFileOfBoundedSizeIsRefusedByName) {
  struct Reader {
    const char* name;
    const char* file;
    size_t maxBytes;
    std::function<void(const fs::path&)> read;
  };
  // LoadIcons takes a folder and not a file, so the icon entry passes the parent path. Its
  // catalogue holds a single name at index 0, which is why the spoiled file is called 0.png.
  const Reader readers[] = {
      {"json", "stages.json", game::JsonFile::kMaxBytes, [](const fs::path& f) { game::JsonFile::Load(f); }},
      {"nicknames", "nicknames.txt", game::JsonFile::kMaxBytes, [](const fs::path& f) { game::NicknameList::Load(f); }},
      {"icon", "0.png", platform::Texture::kMaxFileBytes,
       [](const fs::path& f) {
         game::SkinCatalogue skins;
         skins.file = "catalogue.json";
         skins.names = {"Sunny"};
         skins.LoadIcons(f.parent_path());
       }},
  };
  // The brackets balance, so this is well-formed JSON whose only trouble is being nested 100000
  // levels deep.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const Reader& r : readers) {
    // The std::string makes this compare characters; two plain literals would compare addresses.
    // Only the JSON reader gets the nested text.
    for (const support::OutsideFile& c : support::OutsideFiles(r.maxBytes, r.name == std::string("json") ? deep : "")) {
      SCOPED_TRACE(std::string(r.name) + ": " + c.name);
      // The folder is rebuilt for each case, so nothing made at the same name by the case before
      // can get in the way.
      fs::remove_all(dir);
      fs::create_directories(dir);
      const fs::path file = dir / r.file;
      c.make(file);
      const std::string message = support::ReturnsInTime(c.name, [&] { return Refusal([&] { r.read(file); }); });
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.said), std::string::npos) << message;
    }
  }
}

TEST_F(ContentFiles, ANicknameListWithoutNamesIsRefused) {
  for (const char* text : {"", "\n", "  \t\r\n\n  \n"}) {
    SCOPED_TRACE(testing::PrintToString(text));
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file. Binary mode keeps the \r and \n bytes exactly as listed.
    std::ofstream(dir / "nicknames.txt", std::ios::binary) << text;
    EXPECT_NE(Refusal([&] { game::NicknameList::Load(dir / "nicknames.txt"); }).find("holds no names"),
              std::string::npos);
  }
}

// Files that would load but break the look stop with one line naming the file and entry.
TEST_F(ContentFiles, ContentThatBreaksTheLookIsRefused) {
  struct Case {
    const char* file;
    std::string text;
    std::function<void(const fs::path&)> read;
    const char* expected;
  };
  const auto skins = [](const fs::path& f) { game::SkinCatalogue::Load(f); };
  const auto cells = [](const fs::path& f) { game::SelectionLayout::Load(f, 1); };
  // The shared tail starts with a comma and closes the object, so the texts it is added to must
  // leave their brace open.
  const std::string cell = R"(, "cells": [{"index": 0, "position": [0, 0]}]})";
  // 1e39 is valid JSON and fits a double, but it is above the largest float, about 3.4e38.
  // Negative and zero sizes are finite numbers and so need a check of their own.
  const Case cases[] = {
      {"catalogue.json",
       R"({"price": 1, "defaultSkin": 0, "defaultUnlocked": [0], "skins": [{"name": "A", "weight": 0}, {"name": "B", "weight": 0}]})",
       skins, "catalogue.json: skins: every 'weight' is 0"},
      {"skin_cells.json", R"({"cellSize": [-230, 250])" + cell, cells, "skin_cells.json: cellSize: width and height"},
      {"skin_cells.json", R"({"cellSize": [230, 0])" + cell, cells, "skin_cells.json: cellSize: width and height"},
      {"skin_cells.json", R"({"cellSize": [1e39, 250])" + cell, cells, "skin_cells.json: cellSize: [x, y] entries"},
      {"skin_cells.json", R"({"cellSize": [230, 250], "cells": [{"index": 0, "position": [0, 1e39]}]})", cells,
       "skin_cells.json: cells/0/position: [x, y] entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::ofstream(dir / c.file, std::ios::binary) << c.text;
    const std::string message = Refusal([&] { c.read(dir / c.file); });
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
}

}  // namespace
