/*
 * Checks that file contents handed to the writer reach the disk whole, in order and with failures
 * reported. Write only hands the work over, so the tests call Flush, or destroy the writer, before
 * they look at the files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/AtomicFileWriter.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file fails the comparisons
// instead of throwing.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AtomicFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder =
        fs::path(testing::TempDir()) / ("writer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same seed and test name left, which could otherwise pass
    // for a fresh backup.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  fs::path folder;
};

TEST_F(AtomicFileWriterTest, EachWriteReplacesTheFileAndKeepsThePreviousAsBackup) {
  platform::AtomicFileWriter writer;
  const fs::path file = folder / "a.json", backup = folder / "a.json.bak";
  writer.Write(file, "one", backup);
  writer.Flush();
  EXPECT_EQ(Read(file), "one");
  // The first write had nothing to replace, so there is no backup yet.
  EXPECT_FALSE(fs::exists(backup));
  writer.Write(file, "two", backup);
  writer.Flush();
  EXPECT_EQ(Read(file), "two");
  EXPECT_EQ(Read(backup), "one");
  EXPECT_FALSE(fs::exists(folder / "a.json.tmp"));
  EXPECT_EQ(writer.writesDone(), 2);
  EXPECT_FALSE(writer.TakeFailure());
}

TEST_F(AtomicFileWriterTest, WritesHandedOverQuicklyEndWithTheLatestOnDisk) {
  const fs::path file = folder / "b.json";
  {
    platform::AtomicFileWriter writer;
    for (int i = 1; i <= 300; ++i) writer.Write(file, std::to_string(i), {});
    writer.Flush();
    EXPECT_EQ(Read(file), "300");
    EXPECT_GE(writer.writesDone(), 1);
    // Waiting writes may be merged, so any count from 1 to 300 is right as long as the last one
    // wins.
    EXPECT_LE(writer.writesDone(), 300);
    writer.Write(file, "last", {});
  }  // leaving waits for the writer
  EXPECT_EQ(Read(file), "last");
}

TEST_F(AtomicFileWriterTest, AFailedWriteIsReportedOnceAndLeavesTheFile) {
  platform::AtomicFileWriter writer;
  const fs::path file = folder / "c.json";
  writer.Write(file, "kept", {});
  writer.Flush();
  // The parent folder does not exist, so this write has to fail.
  writer.Write(folder / "missing" / "c.json", "lost", {});
  writer.Flush();
  const auto failure = writer.TakeFailure();
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("missing"), std::string::npos) << *failure;
  // Taking the failure also clears it.
  EXPECT_FALSE(writer.TakeFailure());
  EXPECT_EQ(Read(file), "kept");
}

}  // namespace
