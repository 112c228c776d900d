// The file module with what only a POSIX system has: links, named pipes,
// devices, /proc, owners and modes, another file system, and a process that
// dies while writing.

#include "platform/Files.h"

#include "FilesFixture.h"

#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velkrin {
namespace files_test {

using namespace std::string_literals;

const ReadCase kLinuxReadCases[] = {
    {"Pipe",
     [](const fs::path &f) {
       test::MakePipe(f / "pipe");
       return f / "pipe";
     },
     IoStatus::OpenFailed, false, ""},
    {"EndlessDevice",
     [](const fs::path &f) {
       fs::create_symlink("/dev/zero", f / "zero");
       return f / "zero";
     },
     IoStatus::OpenFailed, false, ""},
    {"LinkToAFile",
     [](const fs::path &f) {
       Put(f / "a", "linked");
       fs::create_symlink(f / "a", f / "link");
       return f / "link";
     },
     IoStatus::Ok, false, "linked"},
    {"DanglingLink",
     [](const fs::path &f) {
       fs::create_symlink(f / "nowhere", f / "link");
       return f / "link";
     },
     IoStatus::OpenFailed, true, ""},
    // A regular file that opens and then fails to read.
    {"ReadFailsAfterOpening", [](const fs::path &) { return fs::path("/proc/self/mem"); }, IoStatus::Failed, false, ""},
};

INSTANTIATE_TEST_SUITE_P(OnLinux, ReadWholeFileTest, ::testing::ValuesIn(kLinuxReadCases),
                         [](const auto &row) { return std::string(row.param.name); });

// A link to a file that is not there yet (its folder is) is written through
// as a link to an existing file is: the file is made where the link points,
// and the link stays. Absolute and relative targets, and a link to a link.
TEST_F(FilesTest, ReplaceWritesThroughALinkToAFileNotMadeYet) {
  struct LinkCase {
    const char *name;
    std::vector<std::pair<std::string, std::string>> links; // link name, target as written
    std::string made;                                       // the file made, under the folder
  };
  const std::string absolute = (folder() / "sync" / "Setting.ini").string();
  const std::vector<LinkCase> cases = {
      {"absolute", {{"Setting.ini", absolute}}, "sync/Setting.ini"},
      {"relative", {{"Setting.ini", "sync/Setting.ini"}}, "sync/Setting.ini"},
      {"relative_inside_folder", {{"Setting.ini", "sync/../sync/Mine.lng"}}, "sync/Mine.lng"},
      {"link_to_link", {{"Setting.ini", "sync/hop"}, {"sync/hop", "deeper/Setting.ini"}}, "sync/deeper/Setting.ini"},
  };
  for (const LinkCase &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(at("sync"));
    fs::remove(at("Setting.ini"));
    fs::create_directories(at("sync") / "deeper");
    for (const auto &[link, target] : c.links)
      fs::create_symlink(target, at(link));
    ASSERT_TRUE(ReplaceFileAtomically(at("Setting.ini"), "new").ok());
    EXPECT_TRUE(fs::is_symlink(at("Setting.ini")));
    EXPECT_EQ(get(at(c.made)), "new");
    // Written again: now through the link to the file it made.
    ASSERT_TRUE(ReplaceFileAtomically(at("Setting.ini"), "newer").ok());
    EXPECT_TRUE(fs::is_symlink(at("Setting.ini")));
    EXPECT_EQ(get(at(c.made)), "newer");
  }
}

// Through a link: the replacement goes to the file it points to, keeps that
// file's mode, and the link stays.
TEST_F(FilesTest, ReplaceWritesThroughALinkKeepingTheMode) {
  fs::create_directory(at("private"));
  put(at("private") / "real.ini", "old");
  fs::permissions(at("private") / "real.ini", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(at("private") / "real.ini", at("Setting.ini"));
  ASSERT_TRUE(ReplaceFileAtomically(at("Setting.ini"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(at("Setting.ini")));
  EXPECT_EQ(get(at("private") / "real.ini"), "new");
  EXPECT_EQ(fs::status(at("private") / "real.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(entries(), 2u);
}

// The replacement keeps the file's owner and group (user:games stays
// user:games). Giving a file away takes root, so this runs as root.
TEST_F(FilesTest, ReplaceKeepsOwnerAndGroup) {
  if (geteuid() != 0)
    GTEST_SKIP() << "giving a file to another owner and group needs root";
  put(at("Setting.ini"), "old");
  ASSERT_EQ(::chown(at("Setting.ini").c_str(), 65534, 60), 0);
  ASSERT_TRUE(ReplaceFileAtomically(at("Setting.ini"), "new").ok());
  struct stat info {};
  ASSERT_EQ(::stat(at("Setting.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 60u);
  EXPECT_EQ(get(at("Setting.ini")), "new");
}

// A close that was killed left its temporary file behind: the next replace
// removes it. A temporary file of a running process, or one written to a
// moment ago, stays.
TEST_F(FilesTest, ReplaceRemovesStaleTemporaryFiles) {
  const pid_t gone = fork();
  if (gone == 0)
    _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone);
  const std::string running = std::to_string(getppid());
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const std::string &name :
       {"Setting.ini." + dead + ".0.tmp", "Setting.ini." + dead + ".17.tmp", "Setting.ini." + running + ".0.tmp",
        "Other.ini." + dead + ".0.tmp", "Setting.ini." + dead + ".x.tmp"}) {
    put(at(name), std::string(1000, 't'));
    fs::last_write_time(at(name), old);
  }
  put(at("Setting.ini." + dead + ".1.tmp"), "just written");
  put(at("Setting.ini"), "old");

  ASSERT_TRUE(ReplaceFileAtomically(at("Setting.ini"), "new").ok());
  EXPECT_EQ(Entries(folder()),
            (std::set<std::string>{"Setting.ini", "Setting.ini." + running + ".0.tmp", "Other.ini." + dead + ".0.tmp",
                                   "Setting.ini." + dead + ".x.tmp", "Setting.ini." + dead + ".1.tmp"}));
}

TEST_F(FilesTest, ReplaceFollowsOrReplacesALinkAsAsked) {
  put(at("other.txt"), "precious");
  fs::create_symlink(at("other.txt"), at("chosen.lng"));
  ASSERT_TRUE(ReplaceFileAtomically(at("chosen.lng"), "followed", LinkRule::Follow).ok());
  EXPECT_TRUE(fs::is_symlink(at("chosen.lng")));
  EXPECT_EQ(get(at("other.txt")), "followed");

  ASSERT_TRUE(ReplaceFileAtomically(at("chosen.lng"), "replaced", LinkRule::Replace).ok());
  EXPECT_FALSE(fs::is_symlink(at("chosen.lng")));
  EXPECT_EQ(get(at("chosen.lng")), "replaced");
  EXPECT_EQ(get(at("other.txt")), "followed");
}

// A pipe without a reader and a device are refused at once, through a link
// too, instead of waiting for a reader or taking the bytes.
TEST_F(FilesTest, ReplaceNeverWaitsOnAPipeNorWritesADevice) {
  mkfifo(at("pipe").c_str(), 0600);
  fs::create_symlink(at("pipe"), at("to-pipe"));
  fs::create_symlink("/dev/null", at("null"));
  fs::create_symlink("/dev/full", at("full"));
  const auto start = std::chrono::steady_clock::now();
  for (const char *name : {"pipe", "to-pipe", "null", "full"}) {
    const IoResult result = ReplaceFileAtomically(at(name), "x", LinkRule::Follow);
    EXPECT_EQ(result.status, IoStatus::OpenFailed) << name;
    EXPECT_EQ(result.wording, "Not a regular file") << name;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(fs::is_fifo(at("pipe")));
  EXPECT_TRUE(fs::is_symlink(at("null")));
  EXPECT_EQ(entries(), 4u);
}

} // namespace files_test
} // namespace velkrin
