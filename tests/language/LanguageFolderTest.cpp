#include "language/LanguageFolder.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velkrin {
namespace {

namespace fs = std::filesystem;

class LanguageFolderTest : public test::TemporaryFolderTest {
protected:
  fs::path shipped() const { return folder() / "share/Language"; }
  fs::path users() const { return folder() / "home/Language"; }
  void make(const fs::path &file) const {
    fs::create_directories(file.parent_path());
    WriteBytes(file, "name\r\n");
  }
};

// An installed launcher lists the shipped languages and the user's own in
// one list sorted by name; a user's file named like a shipped one is the
// user's, listed once.
TEST_F(LanguageFolderTest, TheUsersFilesJoinTheShippedOnesAndWinByName) {
  make(shipped() / "English.lng");
  make(shipped() / "Russian.lng");
  make(users() / "Deutsch.lng");
  make(users() / "Russian.lng");
  make(users() / "notes.txt");
  const LanguageFileList list = ListLanguageFiles({shipped(), users()});
  EXPECT_TRUE(list.complete);
  EXPECT_EQ(list.files,
            (std::vector<fs::path>{users() / "Deutsch.lng", shipped() / "English.lng", users() / "Russian.lng"}));
}

TEST_F(LanguageFolderTest, AMissingUserFolderIsAnEmptyOne) {
  make(shipped() / "English.lng");
  const LanguageFileList list = ListLanguageFiles({shipped(), users()});
  EXPECT_TRUE(list.complete);
  EXPECT_EQ(list.files, std::vector<fs::path>{shipped() / "English.lng"});
}

// A folder that is there but cannot be listed (here a file in its place)
// leaves the list incomplete, and the other folder's files still listed.
TEST_F(LanguageFolderTest, AnUnreadableFolderLeavesTheListIncompleteNotEmpty) {
  make(shipped() / "English.lng");
  fs::create_directories(users().parent_path());
  WriteBytes(users(), "not a folder");
  const LanguageFileList list = ListLanguageFiles({shipped(), users()});
  EXPECT_FALSE(list.complete);
  EXPECT_EQ(list.files, std::vector<fs::path>{shipped() / "English.lng"});
}

} // namespace
} // namespace velkrin
