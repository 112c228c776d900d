// The file module every file of the launcher goes through, case by case:
// what each operation does with ordinary files, missing ones, folders, paths
// holding a NUL, links, pipes and devices.

#include "platform/Files.h"
#include "platform/FilesShared.h"

#include "FilesFixture.h"

#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkrin {
namespace files_test {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST_P(ReadWholeFileTest, Reads) {
  const ReadCase &c = GetParam();
  const fs::path file = c.prepare(folder());
  const auto start = std::chrono::steady_clock::now();
  const WholeFile read = ReadWholeFile(file, 16);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)); // never waits
  EXPECT_EQ(read.result.status, c.status) << read.result.wording;
  EXPECT_EQ(read.result.wording.empty(), c.status == IoStatus::Ok) << read.result.wording;
  EXPECT_EQ(read.missing, c.missing);
  EXPECT_EQ(read.bytes, c.bytes);
}

const ReadCase kReadCases[] = {
    {"RegularFile",
     [](const fs::path &f) {
       Put(f / "a", "[main]\r\n");
       return f / "a";
     },
     IoStatus::Ok, false, "[main]\r\n"},
    {"EmptyFile",
     [](const fs::path &f) {
       Put(f / "a", "");
       return f / "a";
     },
     IoStatus::Ok, false, ""},
    {"AtTheLimit",
     [](const fs::path &f) {
       Put(f / "a", std::string(16, 'x'));
       return f / "a";
     },
     IoStatus::Ok, false, std::string(16, 'x')},
    {"OverTheLimit",
     [](const fs::path &f) {
       Put(f / "a", std::string(17, 'x'));
       return f / "a";
     },
     IoStatus::OpenFailed, false, ""},
    {"Missing", [](const fs::path &f) { return f / "missing"; }, IoStatus::OpenFailed, true, ""},
    {"Folder",
     [](const fs::path &f) {
       fs::create_directory(f / "d");
       return f / "d";
     },
     IoStatus::OpenFailed, false, ""},
    {"NulInThePath",
     [](const fs::path &f) {
       Put(f / "victim.txt", "x");
       return WithNul(f / "victim.txt");
     },
     IoStatus::OpenFailed, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadWholeFileTest, ::testing::ValuesIn(kReadCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(FilesTest, ReplaceCreatesAndReplacesLeavingNoTemporaryFile) {
  ASSERT_TRUE(ReplaceFileAtomically(at("Setting.ini"), "first").ok());
  EXPECT_EQ(get(at("Setting.ini")), "first");
  ASSERT_TRUE(ReplaceFileAtomically(at("Setting.ini"), "2").ok());
  EXPECT_EQ(get(at("Setting.ini")), "2");
  EXPECT_EQ(entries(), 1u);
}

// A name near the system's limit of 255 units a name (bytes on Linux,
// UTF-16 units on Windows), in Latin and in Cyrillic letters (two bytes
// each in UTF-8): the file is made and replaced, although "<name>.<pid>.<n>.tmp"
// beside it would be too long a name.
TEST_F(FilesTest, ReplaceTakesANameNearTheLengthLimit) {
  std::u16string cyrillic;
  for (int i = 0; i < 125; ++i)
    cyrillic += u'\u042F'; // Я
  for (const fs::path &name : {fs::path(std::string(251, 'a') + ".lng"), fs::path(cyrillic + u".lng")}) {
    const fs::path file = folder() / name;
    const IoResult made = ReplaceFileAtomically(file, "first");
    ASSERT_TRUE(made.ok()) << made.wording;
    const IoResult replaced = ReplaceFileAtomically(file, "second");
    ASSERT_TRUE(replaced.ok()) << replaced.wording;
    EXPECT_EQ(get(file), "second");
  }
  EXPECT_EQ(entries(), 2u);
}

// The temporary file's share of a long name: a beginning of it, short
// enough, and whole letters.
TEST(TemporaryBase, CutsALongNameBetweenLetters) {
  std::u16string emoji = u"a"; // then surrogate pairs, each cut after an odd count
  std::u16string cyrillic;
  for (int i = 0; i < 125; ++i) {
    emoji += u"\U0001F600";
    cyrillic += u'\u042F';
  }
  const std::u16string names[] = {u"Setting.ini", std::u16string(files_detail::kTemporaryBaseUnits, u'a'),
                                  std::u16string(255, u'a'), emoji, cyrillic + u".lng"};
  for (const std::u16string &name : names) {
    const fs::path::string_type native = fs::path(name).native();
    const fs::path::string_type base = files_detail::TemporaryBase(native);
    EXPECT_LE(base.size(), files_detail::kTemporaryBaseUnits);
    EXPECT_EQ(native.compare(0, base.size(), base), 0);
    if (native.size() <= files_detail::kTemporaryBaseUnits)
      EXPECT_EQ(base, native);
    else
      EXPECT_GT(base.size() + 4, files_detail::kTemporaryBaseUnits); // at most one letter less
    std::u16string back;
    ASSERT_NO_THROW(back = fs::path(base).u16string());
    EXPECT_EQ(name.compare(0, back.size(), back), 0);
    EXPECT_EQ(back.find(u'\uFFFD'), std::u16string::npos);
  }
}

TEST_F(FilesTest, ReplaceRefusesWhatIsNoFile) {
  fs::create_directory(at("folder"));
  put(at("victim.txt"), "precious");
  for (const fs::path &file : {at("folder"), at("missing") / "Setting.ini", WithNul(at("victim.txt"))}) {
    const IoResult result = ReplaceFileAtomically(file, "new");
    EXPECT_EQ(result.status, IoStatus::OpenFailed) << file;
    EXPECT_FALSE(result.wording.empty());
  }
  EXPECT_TRUE(fs::is_empty(at("folder")));
  EXPECT_EQ(get(at("victim.txt")), "precious");
  EXPECT_EQ(entries(), 2u);
}

TEST_F(FilesTest, ReplaceCreatesAnEmptyFileAndEmptiesOne) {
  ASSERT_TRUE(ReplaceFileAtomically(at("x.lng"), "").ok());
  EXPECT_EQ(get(at("x.lng")), "");
  ASSERT_TRUE(ReplaceFileAtomically(at("Unpack.bat"), "a long first line\r\n", LinkRule::Replace).ok());
  ASSERT_TRUE(ReplaceFileAtomically(at("Unpack.bat"), "short\r\n", LinkRule::Replace).ok());
  EXPECT_EQ(get(at("Unpack.bat")), "short\r\n");
}

// A file with a second name (a hard link) keeps it: it is written in
// place, and both names show the new text.
TEST_F(FilesTest, ReplaceKeepsHardLinks) {
  put(at("Setting.ini"), "old text");
  fs::create_hard_link(at("Setting.ini"), at("backup.ini"));
  ASSERT_TRUE(ReplaceFileAtomically(at("Setting.ini"), "new").ok());
  EXPECT_EQ(get(at("Setting.ini")), "new");
  EXPECT_EQ(get(at("backup.ini")), "new");
  if (test::CountsHardLinks()) {
    EXPECT_EQ(fs::hard_link_count(at("Setting.ini")), 2u);
    EXPECT_TRUE(fs::equivalent(at("Setting.ini"), at("backup.ini")));
  }
  EXPECT_EQ(entries(), 2u);
}

// Unpack.bat as a second name of another file: replaced, so the other file
// keeps its text (written in place, the batch line would land in it).
TEST_F(FilesTest, ReplaceNeverWritesThroughAHardLinkWhenAskedToReplace) {
  put(at("notes.txt"), "precious");
  fs::create_hard_link(at("notes.txt"), at("Unpack.bat"));
  ASSERT_TRUE(ReplaceFileAtomically(at("Unpack.bat"), "batch line\r\n", LinkRule::Replace).ok());
  EXPECT_EQ(get(at("Unpack.bat")), "batch line\r\n");
  EXPECT_EQ(get(at("notes.txt")), "precious");
  EXPECT_EQ(fs::hard_link_count(at("notes.txt")), 1u);
  EXPECT_EQ(entries(), 2u);
}

} // namespace files_test
} // namespace velkrin
