// Paths as the launcher builds them on Windows: game files are joined to the
// folder text with a backslash, and path texts in the ANSI code page name
// real files.

#include "WindowsTestFiles.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velkrin {
namespace {

using testing::TempFolder;

struct JoinCase {
  const char *name;
  const char *folder;
  const char *expected;
};

void PrintTo(const JoinCase &value, std::ostream *out) { *out << value.name; }

class JoinGamePathOnWindows : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinGamePathOnWindows, JoinsWithABackslashAndKeepsTheFolderAsTyped) {
  EXPECT_EQ(JoinGamePath(GetParam().folder, "xr_3da.exe"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, JoinGamePathOnWindows,
    ::testing::Values(JoinCase{"Plain", "C:\\games\\Velkrin", "C:\\games\\Velkrin\\xr_3da.exe"},
                      JoinCase{"TypedSeparatorStays", "C:\\games\\Velkrin\\", "C:\\games\\Velkrin\\\\xr_3da.exe"},
                      JoinCase{"EmptyIsTheDriveRoot", "", "\\xr_3da.exe"},
                      JoinCase{"ForwardSlashesStay", "D:/games/Velkrin", "D:/games/Velkrin\\xr_3da.exe"},
                      JoinCase{"RussianFolder", "C:\\\xC8\xE3\xF0\xFB", "C:\\\xC8\xE3\xF0\xFB\\xr_3da.exe"}),
    [](const ::testing::TestParamInfo<JoinCase> &info) { return std::string(info.param.name); });

TEST(JoinGamePathOnWindows, TheWorkingFolderIsTheFolderAndABackslash) {
  EXPECT_EQ(JoinGamePath("C:\\games\\Velkrin", ""), "C:\\games\\Velkrin\\");
}

// The game folder text is in the ANSI code page; the joined text must name
// the real file, also when the folder has Russian letters and when the user
// typed a trailing separator (the system accepts the doubled one).
TEST(WindowsPaths, AnsiGamePathsNameTheRealFile) {
  TempFolder folder;
  const std::filesystem::path game = folder.path() / L"Игра";
  std::filesystem::create_directories(game);
  testing::WriteBytes(game / L"xr_3da.exe", "MZ");

  const AnsiString gameFolder = AnsiFromPath(game);
  ASSERT_NE(gameFolder.find("\xC8\xE3\xF0\xE0"), std::string::npos) << "Игра in Windows-1251";
  EXPECT_EQ(gameFolder.find('/'), std::string::npos);

  EXPECT_TRUE(std::filesystem::exists(PathFromAnsi(JoinGamePath(gameFolder, "xr_3da.exe"))));
  EXPECT_TRUE(std::filesystem::exists(PathFromAnsi(JoinGamePath(gameFolder + "\\", "xr_3da.exe"))));
  EXPECT_FALSE(std::filesystem::exists(PathFromAnsi(JoinGamePath(gameFolder, "xrCompress.exe"))));
  EXPECT_EQ(PathFromAnsi(gameFolder), game);
}

TEST(WindowsPaths, ExecutableFolderHoldsTheRunningProgram) {
  wchar_t self[MAX_PATH * 4] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH * 4), 0u);
  const std::filesystem::path program(self);
  EXPECT_TRUE(std::filesystem::equivalent(ExecutableFolder() / program.filename(), program));
}

} // namespace
} // namespace velkrin
