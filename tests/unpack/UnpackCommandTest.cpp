/*
 * Tests the way from two folder names to the batch file that runs the unpacking tool.
 * UnpackCommand composes the line as UTF-16 text, FitsOnOneBatchLine tells whether the folders can
 * stand on one line at all, and WriteUnpackBatch puts bytes that are already encoded on disk. The
 * first two are checked by tables, the last on real files: its exact bytes, rewriting, failed
 * opens, links, a full disk and open descriptors. Tests that need POSIX files skip themselves
 * elsewhere.
 */
#include "unpack/UnpackCommand.h"

#include "support/SmallDiskTest.h"
#include "support/TemporaryFolder.h"
#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace velkrin {
namespace {

namespace fs = std::filesystem;

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct CommandCase {
  const char *name;
  const char16_t *gameFolder;
  const char16_t *extractFolder;
  const char16_t *line;
};

class UnpackCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(UnpackCommandTest, ComposesTheBatchLine) {
  const auto &c = GetParam();
  EXPECT_EQ(UnpackCommand(c.gameFolder, c.extractFolder), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnpackCommandTest,
    ::testing::Values(
        CommandCase{"Example", u"D:\\G", u"D:\\Out", u"xrCompress.exe -diff D:\\G D:\\G\\gamedata -out D:\\Out pause"},
        CommandCase{"TrailingSeparatorIsDoubled", u"D:\\G\\", u"D:\\Out",
                    u"xrCompress.exe -diff D:\\G\\ D:\\G\\\\gamedata -out D:\\Out pause"},
        CommandCase{"EmptyGameFolder", u"", u"D:\\Out", u"xrCompress.exe -diff  \\gamedata -out D:\\Out pause"},
        // A path with a blank goes in quotes, as one argument; inside them
        // only % is the command interpreter's, and a final backslash is
        // doubled so that it does not take the quote along.
        CommandCase{"ExtractFolderOfOneSpace", u"D:\\G", u" ",
                    u"xrCompress.exe -diff D:\\G D:\\G\\gamedata -out \" \" pause"},
        CommandCase{"BlanksAreQuoted", u"C:\\Program Files (x86)\\Velkrin", u"D:\\Oyunlar İşığı",
                    u"xrCompress.exe -diff \"C:\\Program Files (x86)\\Velkrin\" \"C:\\Program Files "
                    u"(x86)\\Velkrin\\gamedata\" -out \"D:\\Oyunlar İşığı\" pause"},
        CommandCase{"OnlyThePathWithABlankIsQuoted", u"D:\\G", u"D:\\My Out",
                    u"xrCompress.exe -diff D:\\G D:\\G\\gamedata -out \"D:\\My Out\" pause"},
        CommandCase{"TabIsABlank", u"D:\\G", u"D:\\a\tb",
                    u"xrCompress.exe -diff D:\\G D:\\G\\gamedata -out \"D:\\a\tb\" pause"},
        CommandCase{"QuotedTrailingSeparatorsAreDoubled", u"D:\\My G\\", u"D:\\My Out\\\\",
                    u"xrCompress.exe -diff \"D:\\My G\\\\\" \"D:\\My G\\\\gamedata\" -out \"D:\\My "
                    u"Out\\\\\\\\\" pause"},
        CommandCase{"QuotedSpecialCharactersStayAsTheyAre", u"D:\\Games & Mods ^1", u"D:\\a | b <c> 100% %PATH%",
                    u"xrCompress.exe -diff \"D:\\Games & Mods ^1\" \"D:\\Games & Mods ^1\\gamedata\" -out "
                    u"\"D:\\a | b <c> 100%% %%PATH%%\" pause"},
        CommandCase{"LettersPassThrough", u"D:\\Игры", u"E:\\Распаковка_é",
                    u"xrCompress.exe -diff D:\\Игры D:\\Игры\\gamedata -out E:\\Распаковка_é pause"},
        CommandCase{"AmpersandInGameFolder", u"D:\\Games&Mods", u"D:\\Out",
                    u"xrCompress.exe -diff D:\\Games^&Mods D:\\Games^&Mods\\gamedata -out D:\\Out pause"},
        CommandCase{"PercentInExtractFolder", u"D:\\G", u"D:\\100%_%PATH%",
                    u"xrCompress.exe -diff D:\\G D:\\G\\gamedata -out D:\\100%%_%%PATH%% pause"},
        CommandCase{"CaretInGameFolder", u"D:\\a^b", u"D:\\Out",
                    u"xrCompress.exe -diff D:\\a^^b D:\\a^^b\\gamedata -out D:\\Out pause"},
        CommandCase{"PipeAndRedirections", u"D:\\G", u"D:\\a|b<c>d",
                    u"xrCompress.exe -diff D:\\G D:\\G\\gamedata -out D:\\a^|b^<c^>d pause"},
        CommandCase{"OtherPunctuationUnchanged", u"D:\\(x)!y!'z';=,", u"D:\\Out",
                    u"xrCompress.exe -diff D:\\(x)!y!'z';=, D:\\(x)!y!'z';=,\\gamedata -out D:\\Out pause"}),
    [](const auto &row) { return std::string(row.param.name); });

// The folders are strings and not pointers, because a row with a NUL inside needs its length kept.
struct FitCase {
  const char *name;
  std::u16string gameFolder;
  std::u16string extractFolder;
  bool fits;
};

class FitsOnOneBatchLineTest : public ::testing::TestWithParam<FitCase> {};

// One bad character in either folder is enough to refuse the pair.
TEST_P(FitsOnOneBatchLineTest, RejectsOnlyLineBreaksAndEndOfFile) {
  const auto &c = GetParam();
  EXPECT_EQ(FitsOnOneBatchLine(c.gameFolder, c.extractFolder), c.fits);
}

// Characters that UnpackCommand can escape or quote are accepted; CR, LF, 0x1A and NUL are refused
// wherever they stand. The NUL rows give a length, since a string built from the bare literal
// would stop before the NUL: length 5 keeps D:\G and the NUL and leaves out the x.
INSTANTIATE_TEST_SUITE_P(
    Folders, FitsOnOneBatchLineTest,
    ::testing::Values(FitCase{"Ordinary", u"D:\\G", u"D:\\Out", true}, FitCase{"BothEmpty", u"", u"", true},
                      FitCase{"SpecialCharacters", u"D:\\a & b ^ c", u"D:\\100% <|>", true},
                      FitCase{"Letters", u"D:\\Игры", u"é\u00a0", true},
                      FitCase{"LfInGameFolder", u"D:\\G\nmore", u"D:\\Out", false},
                      FitCase{"CrInGameFolder", u"D:\\G\r", u"D:\\Out", false},
                      FitCase{"CrInExtractFolder", u"D:\\G", u"\rD:\\Out", false},
                      FitCase{"LfInExtractFolder", u"D:\\G", u"D:\\O\nut", false},
                      FitCase{"EndOfFileByteInGameFolder", u"D:\\\x1aG", u"D:\\Out", false},
                      FitCase{"EndOfFileByteInExtractFolder", u"D:\\G", u"D:\\Out\x1a", false},
                      FitCase{"NulInGameFolder", std::u16string(u"D:\\G\0x", 5), u"D:\\Out", false},
                      FitCase{"NulInExtractFolder", u"D:\\G", std::u16string(u"\0", 1), false}),
    [](const auto &row) { return std::string(row.param.name); });

class WriteUnpackBatchTest : public ::testing::Test {
protected:
  // Only the path; each test decides what, if anything, lies there beforehand.
  fs::path batch() const { return folder_ / kUnpackBatchName; }

  // Must stay declared before folder_, which is bound to the path inside it; members are
  // initialised in the order of declaration.
  test::TemporaryFolder temporary_{"velkrin-unpack"};
  const fs::path &folder_ = temporary_.path();
};

TEST_F(WriteUnpackBatchTest, WritesTheLineAndCrLfByteForByte) {
  // The line as the command interpreter's code page has it ("Игры" in 866).
  const std::string line = "xrCompress.exe -diff D:\\\x88\xa3\xe0\xeb ^& Mods D:\\\x88\xa3\xe0\xeb ^& "
                           "Mods\\gamedata -out D:\\Out pause";
  // The writer takes bytes and adds nothing but the line end: the high bytes must come back
  // unchanged, followed by a single CR LF.
  const IoResult result = WriteUnpackBatch(batch(), line);
  ASSERT_TRUE(result.ok()) << result.wording;
  EXPECT_EQ(test::ReadBytes(batch()), line + "\r\n");
}

TEST_F(WriteUnpackBatchTest, RewritingReplacesTheWholeFile) {
  const std::string longLine = "xrCompress.exe -diff D:\\A much longer game folder";
  const std::string shortLine = "xrCompress.exe -diff D:\\G";
  ASSERT_TRUE(WriteUnpackBatch(batch(), longLine).ok());
  // The shorter line comes second, so that a tail of the longer one left in the file would show.
  ASSERT_TRUE(WriteUnpackBatch(batch(), shortLine).ok());
  EXPECT_EQ(test::ReadBytes(batch()), shortLine + "\r\n");
  // Writing the same line again must neither add to the file nor fail because it exists.
  ASSERT_TRUE(WriteUnpackBatch(batch(), shortLine).ok());
  EXPECT_EQ(test::ReadBytes(batch()), shortLine + "\r\n");
}

TEST_F(WriteUnpackBatchTest, MissingFolderIsAnOpenFailure) {
  // The parent folder does not exist, and the writer is expected to report that and not to create
  // it.
  const fs::path file = folder_ / "missing" / kUnpackBatchName;
  const IoResult result = WriteUnpackBatch(file, "x");
  EXPECT_EQ(result.status, IoStatus::OpenFailed);
  EXPECT_FALSE(result.wording.empty());
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(WriteUnpackBatchTest, FolderInTheWayIsAnOpenFailure) {
  // A folder already holds the batch file's name, so no file can be put in its place.
  fs::create_directory(batch());
  const IoResult result = WriteUnpackBatch(batch(), "x");
  EXPECT_EQ(result.status, IoStatus::OpenFailed);
  EXPECT_FALSE(result.wording.empty());
}

// Links, devices and /proc, which the Windows build (under Wine) has not; the
// full disk is skipped there by itself.
class WriteUnpackBatchOnPosixTest : public WriteUnpackBatchTest {
protected:
  // A skip in SetUp also keeps the test's body from running, so no body in this fixture has to ask
  // again.
  void SetUp() override {
    if (!test::HasPosixFiles())
      GTEST_SKIP() << "needs links, /dev and /proc";
    WriteUnpackBatchTest::SetUp();
  }
};

// A link at Unpack.bat (here to another file and to a device) is replaced by
// the batch file; what it pointed to is not written.
TEST_F(WriteUnpackBatchOnPosixTest, ALinkIsReplacedNotWrittenThrough) {
  const fs::path other = folder_ / "other.txt";
  ASSERT_TRUE(test::WriteBytes(other, "precious"));
  // Every write to /dev/full fails for lack of space, so success in that round shows that the link
  // was not followed.
  for (const fs::path &target : {other, fs::path("/dev/full")}) {
    // Clears what the round before left, since create_symlink fails on an existing name. In the
    // first round there is nothing to remove, which is no error.
    fs::remove(batch());
    fs::create_symlink(target, batch());
    const IoResult result = WriteUnpackBatch(batch(), "line");
    ASSERT_TRUE(result.ok()) << result.wording;
    EXPECT_FALSE(fs::is_symlink(batch()));
    EXPECT_EQ(test::ReadBytes(batch()), "line\r\n");
  }
  // Read after both rounds, so a late write through the first link would be seen too.
  EXPECT_EQ(test::ReadBytes(other), "precious");
}

// A full disk: the batch file of the last unpack stays whole (no half line
// that the command interpreter would run), and nothing else is left.
class UnpackBatchOnAFullDisk : public test::SmallDiskTest {};

TEST_F(UnpackBatchOnAFullDisk, KeepsTheOldBatchFileWhole) {
  const fs::path file = disk() / kUnpackBatchName;
  const std::string old = "xrCompress.exe -diff D:\\G D:\\G\\gamedata -out D:\\Out pause\r\n";
  ASSERT_TRUE(test::WriteBytes(file, old));
  // Only after the old file is written; on a full disk that file could not be set up.
  Fill();
  // The old content is 59 bytes long and the new line more than 8,000, so it needs far more room
  // than the old file took.
  const IoResult result = WriteUnpackBatch(file, "xrCompress.exe -diff D:\\" + std::string(8000, 'G'));
  // Failed and not OpenFailed: lack of space is reported apart from a file that cannot be opened.
  EXPECT_EQ(result.status, IoStatus::Failed);
  EXPECT_EQ(result.wording, std::generic_category().message(ENOSPC));
  EXPECT_EQ(test::ReadBytes(file), old);
  // A temporary file left behind by the failed write would be a third entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(disk()), fs::directory_iterator()), 2); // and the filler
}

TEST_F(WriteUnpackBatchOnPosixTest, NoFileStaysOpen) {
  // Listing the folder opens a descriptor of its own. It is in both counts, so it does not affect
  // their comparison.
  const auto openFiles = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
  };
  fs::create_directory(folder_ / "folder.bat");
  const auto before = openFiles();
  // One write that succeeds and one that fails, because each path has to close what it opened.
  EXPECT_TRUE(WriteUnpackBatch(batch(), "line").ok());
  EXPECT_EQ(WriteUnpackBatch(folder_ / "folder.bat", "line").status, IoStatus::OpenFailed);
  EXPECT_EQ(openFiles(), before);
}

} // namespace
} // namespace velkrin
