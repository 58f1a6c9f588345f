// New temporary files: created exclusively, written through the handle that created them.
#include "platform/temp_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Reads the file back by path, independently of the handle that wrote it.
std::string Content(const fs::path& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path.string());
  return std::string(bytes.begin(), bytes.end());
}

// Two files with the same prefix must get different names, and the second must stay empty while
// the first is written.
TEST(NewTempFile, EachIsANewFileInTheTemporaryFolderHoldingWhatWasWritten) {
  ScopedTempFolder folder;
  platform::NewTempFile first("GBT");
  platform::NewTempFile second("GBT");
  ASSERT_TRUE(first.Opened());
  ASSERT_TRUE(second.Opened());
  EXPECT_NE(first.Path(), second.Path());
  EXPECT_EQ(fs::path(first.Path()).parent_path(), folder.Path());
  EXPECT_EQ(folder.FilesStartingWith("GBT").size(), 2u);
  ASSERT_TRUE(first.Write("RIFF", 4));
  // An empty write succeeds and adds nothing, so callers need no special case for zero bytes.
  ASSERT_TRUE(first.Write("", 0));
  ASSERT_TRUE(first.Write("data", 4));
  EXPECT_TRUE(first.Close());
  // After Close the object refuses further writes and a second Close, but Path stays usable for
  // reading and removing the file.
  EXPECT_FALSE(first.Write("late", 4));
  EXPECT_FALSE(first.Close());
  EXPECT_EQ(Content(first.Path()), "RIFFdata");
  EXPECT_EQ(Content(second.Path()), "");
  EXPECT_TRUE(platform::RemoveFile(first.Path()));
  EXPECT_FALSE(platform::RemoveFile(first.Path()));
}

TEST(NewTempFile, AFolderThatCannotTakeAFileGivesNone) {
  ScopedTempFolder parent;
  // Names a folder that does not exist, so creation fails. The path must then be empty, leaving
  // callers no name to clean up.
  ScopedTempFolder missing(parent.Path() / "not-there");
  platform::NewTempFile file("GBT");
  EXPECT_FALSE(file.Opened());
  EXPECT_TRUE(file.Path().empty());
  EXPECT_FALSE(file.Write("x", 1));
}

// Another program that swaps the new file's name for a link to one of its choice between creation
// and writing gets nothing written through that link.
TEST(NewTempFile, ALinkPutInPlaceOfTheNameIsNeverWrittenThrough) {
  ScopedTempFolder folder;
  const fs::path victim = folder.Path() / "victim.txt";
  // The unnamed stream closes at the end of this statement, so the text is on disk before the link
  // is made.
  std::ofstream(victim) << "victim";
  platform::NewTempFile file("GBT");
  ASSERT_TRUE(file.Opened());
  std::error_code error;
  fs::remove(file.Path(), error);
  if (error) GTEST_SKIP() << "the system keeps an open file's name for it, so it cannot be swapped";
  fs::create_symlink(victim, file.Path(), error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  // The write still succeeds because it goes to the file already open, not to whatever now bears
  // its name.
  ASSERT_TRUE(file.Write("click", 5));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(Content(victim), "victim");
}

}  // namespace
