// The Windows program start goes through the shell's "open" verb. A probe
// program copied into a game folder as xr_3da.exe reports the working folder
// and the parameters it was started with (see StartProbe.cpp).

#include "WindowsTestFiles.h"
#include "support/RecordingProgram.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/ProgramStarter.h"
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velkrin {
namespace {

using testing::TempFolder;

// What the started program wrote into file, or nothing within the time
// allowed.
std::string waitForFile(const std::filesystem::path &file) {
  return test::WaitForFile(file, std::chrono::seconds(30)).value_or(std::string());
}

// The game folder's name has Russian letters, and letters outside the ANSI
// code page (Windows-1251 here): both reach the system as typed.
class ShellProgramStarterTest : public ::testing::TestWithParam<const wchar_t *> {
protected:
  void SetUp() override {
    game_ = folder_.path() / GetParam();
    std::filesystem::create_directories(game_);
    std::filesystem::copy_file(ExecutableFolder() / L"velkrin_start_probe.exe", game_ / L"xr_3da.exe");
  }

  TempFolder folder_;
  std::filesystem::path game_;
};

INSTANTIATE_TEST_SUITE_P(GameFolders, ShellProgramStarterTest,
                         ::testing::Values(L"Велкрин 2215", L"Téléchargements Noël"),
                         [](const ::testing::TestParamInfo<const wchar_t *> &row) {
                           return row.index == 0 ? std::string("Russian") : std::string("OutsideTheAnsiCodePage");
                         });

TEST_P(ShellProgramStarterTest, StartsTheGameWithItsCommandLineInTheGameFolder) {
  // A server line with a Russian player name (Windows-1251), blanks and
  // parentheses, handed over as one text.
  const AnsiString parameters =
      AnsiString::FromBytes("-noprefetch-ltx user_net.ltx -external -nocache -start "
                            "Server(mp_exp_bath/Deathmatch/hname=ferolt//maxplayers=8/estime=9:0/etimef=1.0) "
                            "client(localhost/name=\xC8\xE3\xF0\xEE\xEA 1)");
  const auto failure =
      CreateSystemProgramStarter()->open(JoinGamePath(game_, "xr_3da.exe"), parameters, JoinGamePath(game_, ""), 0);
  EXPECT_FALSE(failure.has_value());

  const std::string report = waitForFile(game_ / L"started.txt");
  ASSERT_FALSE(report.empty()) << "the probe did not start";
  const std::string folderUtf8 = reinterpret_cast<const char *>(game_.u8string().c_str());
  const std::string parametersUtf8 = Utf8FromUtf16(Utf16FromAnsi(parameters));
  // The working folder may come back with or without its final backslash.
  const std::size_t lineEnd = report.find('\n');
  std::string startedIn = report.substr(0, lineEnd);
  if (!startedIn.empty() && startedIn.back() == '\\')
    startedIn.pop_back();
  EXPECT_EQ(startedIn, folderUtf8);
  EXPECT_EQ(report.substr(lineEnd + 1), parametersUtf8 + "\n");
}

TEST_P(ShellProgramStarterTest, StartsWithoutParametersWhenThereAreNone) {
  const auto failure =
      CreateSystemProgramStarter()->open(JoinGamePath(game_, "xr_3da.exe"), std::nullopt, JoinGamePath(game_, ""), 0);
  EXPECT_FALSE(failure.has_value());

  const std::string report = waitForFile(game_ / L"started.txt");
  ASSERT_FALSE(report.empty()) << "the probe did not start";
  EXPECT_EQ(report.substr(report.find('\n') + 1), "\n");
}

// The longest command line the launcher lets through reaches the game
// whole: the count of what the shell hands the program (its full path in
// quotes, a blank, the parameters) is not short of the truth.
TEST_P(ShellProgramStarterTest, ALineAtTheLimitReachesTheGameWhole) {
  const std::filesystem::path game = JoinGamePath(game_, "xr_3da.exe");
  const std::size_t room = kLongestCommandLine - StartedCommandLineLength(game, AnsiString::FromBytes(""));
  const std::string line = "-ltx user_net.ltx " + std::string(room - 19, 'x') + "!";
  const AnsiString parameters = AnsiString::FromBytes(line);
  ASSERT_EQ(StartedCommandLineLength(game, parameters), kLongestCommandLine);
  EXPECT_FALSE(CreateSystemProgramStarter()->open(game, parameters, JoinGamePath(game_, ""), 0).has_value());

  const std::string report = waitForFile(game_ / L"started.txt");
  ASSERT_FALSE(report.empty()) << "the probe did not start";
  const std::string got = report.substr(report.find('\n') + 1);
  EXPECT_EQ(got.size(), line.size() + 1);
  EXPECT_TRUE(got == line + "\n");
}

// The unpack button starts a batch file the same way, without parameters.
TEST_P(ShellProgramStarterTest, StartsABatchFileInTheGameFolder) {
  testing::WriteBytes(game_ / L"Unpack.bat", "@echo ran> batch.part\r\n@ren batch.part batch-ran.txt\r\n");
  const auto failure =
      CreateSystemProgramStarter()->open(JoinGamePath(game_, "Unpack.bat"), std::nullopt, JoinGamePath(game_, ""), 0);
  EXPECT_FALSE(failure.has_value());
  EXPECT_EQ(waitForFile(game_ / L"batch-ran.txt"), "ran\r\n");
}

} // namespace
} // namespace velkrin
