// The file module against files the user may not read or write. Root may
// read and write any file on Linux, so there this program runs as an
// ordinary user (scripts/unprivileged.sh); on Windows the read-only
// attribute stands for the missing write permission.

#include "platform/Files.h"

#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace velkrin {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

class FilePermissionsTest : public test::TemporaryFolderTest {
protected:
  void SetUp() override {
    if (test::IsSuperUser())
      GTEST_SKIP() << "root may write any file: run as an ordinary user (scripts/unprivileged.sh)";
    TemporaryFolderTest::SetUp();
  }
  void TearDown() override {
    if (folder().empty())
      return;
    // What a test took away is given back, so that the folder can go.
    std::error_code ignored;
    fs::permissions(folder(), fs::perms::owner_all, ignored);
    for (const auto &entry : fs::directory_iterator(folder(), ignored))
      fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, ignored);
    TemporaryFolderTest::TearDown();
  }

  fs::path at(const std::string &name) const { return folder() / name; }
  static void put(const fs::path &file, const std::string &bytes) { WriteBytes(file, bytes); }
  static std::string get(const fs::path &file) { return ReadBytes(file); }
};

// A read-only file in a folder the user may write: the folder would let a
// rename replace it, the file's own permission says no.
TEST_F(FilePermissionsTest, AReadOnlyFileIsNeitherReplacedNorWritten) {
  put(at("Setting.ini"), "kept");
  fs::permissions(at("Setting.ini"), kReadOnly);
  const IoResult replaced = ReplaceFileAtomically(at("Setting.ini"), "new");
  EXPECT_EQ(replaced.status, IoStatus::OpenFailed);
  EXPECT_FALSE(replaced.wording.empty());
  EXPECT_EQ(ReplaceFileAtomically(at("Setting.ini"), "new", LinkRule::Replace).status, IoStatus::OpenFailed);
  EXPECT_EQ(get(at("Setting.ini")), "kept");
  EXPECT_EQ(fs::status(at("Setting.ini")).permissions() & fs::perms::all, kReadOnly);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1);
}

// (Windows has no permission that refuses the owner a read, nor a folder
// that takes no new file: there the read-only attribute is all.)
class PosixPermissionsTest : public FilePermissionsTest {
protected:
  void SetUp() override {
    if (!test::HasPosixFiles())
      GTEST_SKIP() << "needs the permissions of a POSIX system";
    FilePermissionsTest::SetUp();
  }
};

TEST_F(PosixPermissionsTest, AnUnreadableFileIsNotMissing) {
  put(at("Setting.ini"), "kept");
  fs::permissions(at("Setting.ini"), fs::perms::none);
  const WholeFile read = ReadWholeFile(at("Setting.ini"), 1024);
  EXPECT_EQ(read.result.status, IoStatus::OpenFailed);
  EXPECT_FALSE(read.missing);
  EXPECT_EQ(read.result.wording, SystemErrorWording(EACCES));
}

// A writable file (mode 666) in a folder the user may not write: no
// temporary file can be made beside it, so it is written in place, as the
// Windows profile functions write it. A file that is not there yet cannot
// be made.
TEST_F(PosixPermissionsTest, AFolderThatTakesNoNewFile) {
  put(at("Setting.ini"), "a longer old text");
  fs::permissions(at("Setting.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                         fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
  const IoResult replaced = ReplaceFileAtomically(at("Setting.ini"), "new");
  EXPECT_TRUE(replaced.ok()) << replaced.wording;
  EXPECT_EQ(get(at("Setting.ini")), "new");
  EXPECT_EQ(ReplaceFileAtomically(at("Unpack.bat"), "x", LinkRule::Replace).status, IoStatus::OpenFailed);
  EXPECT_FALSE(fs::exists(at("Unpack.bat")));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace velkrin
