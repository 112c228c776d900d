#include "unpack/UnpackCommand.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

namespace velkrin {
namespace {

namespace fs = std::filesystem;

struct CommandCase {
  const char *name;
  const char *gameFolder;
  const char *extractFolder;
  const char *line;
};

class UnpackCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(UnpackCommandTest, ComposesTheBatchLine) {
  const auto &c = GetParam();
  EXPECT_EQ(UnpackCommand(c.gameFolder, c.extractFolder), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnpackCommandTest,
    ::testing::Values(
        CommandCase{"Example", "D:\\G", "D:\\Out", "xrCompress.exe -diff D:\\G D:\\G\\gamedata -out D:\\Out pause"},
        CommandCase{"TrailingSeparatorIsDoubled", "D:\\G\\", "D:\\Out",
                    "xrCompress.exe -diff D:\\G\\ D:\\G\\\\gamedata -out D:\\Out pause"},
        CommandCase{"EmptyGameFolder", "", "D:\\Out", "xrCompress.exe -diff  \\gamedata -out D:\\Out pause"},
        CommandCase{"ExtractFolderOfOneSpace", "D:\\G", " ", "xrCompress.exe -diff D:\\G D:\\G\\gamedata -out   pause"},
        CommandCase{"SpacesStayUnquoted", "C:\\Program Files\\Velkrin", "D:\\My Out",
                    "xrCompress.exe -diff C:\\Program Files\\Velkrin C:\\Program Files\\Velkrin\\gamedata -out D:\\My "
                    "Out pause"},
        // "D:\Игры" and "E:\Распаковка" in Windows-1251.
        CommandCase{"CodePageBytesPassThrough", "D:\\\xc8\xe3\xf0\xfb", "E:\\\xd0\xe0\xf1\xef\xe0\xea\xee\xe2\xea\xe0",
                    "xrCompress.exe -diff D:\\\xc8\xe3\xf0\xfb D:\\\xc8\xe3\xf0\xfb\\gamedata -out "
                    "E:\\\xd0\xe0\xf1\xef\xe0\xea\xee\xe2\xea\xe0 pause"},
        CommandCase{"AmpersandInGameFolder", "D:\\Games & Mods", "D:\\Out",
                    "xrCompress.exe -diff D:\\Games ^& Mods D:\\Games ^& Mods\\gamedata -out D:\\Out pause"},
        CommandCase{"PercentInExtractFolder", "D:\\G", "D:\\100% %PATH%",
                    "xrCompress.exe -diff D:\\G D:\\G\\gamedata -out D:\\100%% %%PATH%% pause"},
        CommandCase{"CaretInGameFolder", "D:\\a^b", "D:\\Out",
                    "xrCompress.exe -diff D:\\a^^b D:\\a^^b\\gamedata -out D:\\Out pause"},
        CommandCase{"PipeAndRedirections", "D:\\G", "D:\\a|b<c>d",
                    "xrCompress.exe -diff D:\\G D:\\G\\gamedata -out D:\\a^|b^<c^>d pause"},
        CommandCase{"OtherPunctuationUnchanged", "D:\\(x) !y! 'z';=,", "D:\\Out",
                    "xrCompress.exe -diff D:\\(x) !y! 'z';=, D:\\(x) !y! 'z';=,\\gamedata -out D:\\Out pause"}),
    [](const auto &info) { return std::string(info.param.name); });

struct FitCase {
  const char *name;
  std::string gameFolder;
  std::string extractFolder;
  bool fits;
};

class FitsOnOneBatchLineTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitsOnOneBatchLineTest, RejectsOnlyLineBreaksAndEndOfFile) {
  const auto &c = GetParam();
  EXPECT_EQ(FitsOnOneBatchLine(c.gameFolder, c.extractFolder), c.fits);
}

INSTANTIATE_TEST_SUITE_P(Folders, FitsOnOneBatchLineTest,
                         ::testing::Values(FitCase{"Ordinary", "D:\\G", "D:\\Out", true},
                                           FitCase{"BothEmpty", "", "", true},
                                           FitCase{"SpecialCharacters", "D:\\a & b ^ c", "D:\\100% <|>", true},
                                           FitCase{"CodePageBytes", "D:\\\xc8\xe3\xf0\xfb", "\xff\xa0", true},
                                           FitCase{"LfInGameFolder", "D:\\G\nmore", "D:\\Out", false},
                                           FitCase{"CrInGameFolder", "D:\\G\r", "D:\\Out", false},
                                           FitCase{"CrInExtractFolder", "D:\\G", "\rD:\\Out", false},
                                           FitCase{"LfInExtractFolder", "D:\\G", "D:\\O\nut", false},
                                           FitCase{"EndOfFileByteInGameFolder", "D:\\\x1aG", "D:\\Out", false},
                                           FitCase{"EndOfFileByteInExtractFolder", "D:\\G", "D:\\Out\x1a", false},
                                           FitCase{"NulInGameFolder", std::string("D:\\G\0x", 5), "D:\\Out", false},
                                           FitCase{"NulInExtractFolder", "D:\\G", std::string("\0", 1), false}),
                         [](const auto &info) { return std::string(info.param.name); });

class WriteUnpackBatchTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("velkrin-unpack-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  static std::string contents(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path batch() const { return folder_ / kUnpackBatchName; }

  fs::path folder_;
};

TEST_F(WriteUnpackBatchTest, WritesTheLineAndCrLfByteForByte) {
  const AnsiString line = UnpackCommand("D:\\\xc8\xe3\xf0\xfb & Mods", "D:\\Out");
  const IoResult result = WriteUnpackBatch(batch(), line);
  ASSERT_TRUE(result.ok()) << result.wording;
  EXPECT_EQ(contents(batch()), "xrCompress.exe -diff D:\\\xc8\xe3\xf0\xfb ^& Mods D:\\\xc8\xe3\xf0\xfb ^& "
                               "Mods\\gamedata -out D:\\Out pause\r\n");
}

TEST_F(WriteUnpackBatchTest, RewritingReplacesTheWholeFile) {
  const AnsiString longLine = UnpackCommand("D:\\A much longer game folder", "D:\\Out");
  const AnsiString shortLine = UnpackCommand("D:\\G", "D:\\O");
  ASSERT_TRUE(WriteUnpackBatch(batch(), longLine).ok());
  ASSERT_TRUE(WriteUnpackBatch(batch(), shortLine).ok());
  EXPECT_EQ(contents(batch()), shortLine + "\r\n");
  ASSERT_TRUE(WriteUnpackBatch(batch(), shortLine).ok());
  EXPECT_EQ(contents(batch()), shortLine + "\r\n");
}

TEST_F(WriteUnpackBatchTest, MissingFolderIsAnOpenFailure) {
  const fs::path file = folder_ / "missing" / kUnpackBatchName;
  const IoResult result = WriteUnpackBatch(file, "x");
  EXPECT_EQ(result.status, IoStatus::OpenFailed);
  EXPECT_FALSE(result.wording.empty());
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(WriteUnpackBatchTest, FolderInTheWayIsAnOpenFailure) {
  fs::create_directory(batch());
  const IoResult result = WriteUnpackBatch(batch(), "x");
  EXPECT_EQ(result.status, IoStatus::OpenFailed);
  EXPECT_FALSE(result.wording.empty());
}

#ifndef _WIN32
// A link at Unpack.bat (here to another file and to a device) is replaced by
// the batch file; what it pointed to is not written.
TEST_F(WriteUnpackBatchTest, ALinkIsReplacedNotWrittenThrough) {
  const fs::path other = folder_ / "other.txt";
  { std::ofstream(other) << "precious"; }
  for (const fs::path &target : {other, fs::path("/dev/full")}) {
    fs::remove(batch());
    fs::create_symlink(target, batch());
    const IoResult result = WriteUnpackBatch(batch(), "line");
    ASSERT_TRUE(result.ok()) << result.wording;
    EXPECT_FALSE(fs::is_symlink(batch()));
    EXPECT_EQ(contents(batch()), "line\r\n");
  }
  EXPECT_EQ(contents(other), "precious");
}

TEST_F(WriteUnpackBatchTest, NoFileStaysOpen) {
  const auto openFiles = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
  };
  fs::create_directory(folder_ / "folder.bat");
  const auto before = openFiles();
  EXPECT_TRUE(WriteUnpackBatch(batch(), "line").ok());
  EXPECT_EQ(WriteUnpackBatch(folder_ / "folder.bat", "line").status, IoStatus::OpenFailed);
  EXPECT_EQ(openFiles(), before);
}
#endif

} // namespace
} // namespace velkrin
