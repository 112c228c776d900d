// Paths as the launcher builds them on Windows: game files are joined to the
// folder as typed with a backslash, and the folder never passes through the
// ANSI code page, so a name outside it names the real file too.

#include "WindowsTestFiles.h"

#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velkrin {
namespace {

using testing::TempFolder;

struct JoinCase {
  const char *name;
  const wchar_t *folder;
  const wchar_t *expected;
};

void PrintTo(const JoinCase &value, std::ostream *out) { *out << value.name; }

class JoinGamePathOnWindows : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinGamePathOnWindows, JoinsWithABackslashAndKeepsTheFolderAsTyped) {
  EXPECT_EQ(JoinGamePath(GetParam().folder, "xr_3da.exe").native(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, JoinGamePathOnWindows,
    ::testing::Values(JoinCase{"Plain", L"C:\\games\\Velkrin", L"C:\\games\\Velkrin\\xr_3da.exe"},
                      JoinCase{"TypedSeparatorStays", L"C:\\games\\Velkrin\\", L"C:\\games\\Velkrin\\\\xr_3da.exe"},
                      JoinCase{"EmptyIsTheDriveRoot", L"", L"\\xr_3da.exe"},
                      JoinCase{"ForwardSlashesStay", L"D:/games/Velkrin", L"D:/games/Velkrin\\xr_3da.exe"},
                      JoinCase{"RussianFolder", L"C:\\Игры", L"C:\\Игры\\xr_3da.exe"},
                      JoinCase{"OutsideTheAnsiCodePage", L"C:\\Jeux\\Noël", L"C:\\Jeux\\Noël\\xr_3da.exe"}),
    [](const ::testing::TestParamInfo<JoinCase> &row) { return std::string(row.param.name); });

TEST(JoinGamePathOnWindows, TheWorkingFolderIsTheFolderAndABackslash) {
  EXPECT_EQ(JoinGamePath(L"C:\\games\\Velkrin", "").native(), L"C:\\games\\Velkrin\\");
}

// The joined path names the real file, also when the folder has Russian
// letters or letters outside the ANSI code page, and when the user typed a
// trailing separator (the system accepts the doubled one).
TEST(WindowsPaths, GamePathsNameTheRealFile) {
  TempFolder folder;
  for (const wchar_t *name : {L"Игра", L"Téléchargements Noël"}) {
    const std::filesystem::path game = folder.path() / name;
    std::filesystem::create_directories(game);
    testing::WriteBytes(game / L"xr_3da.exe", "MZ");

    EXPECT_TRUE(std::filesystem::exists(JoinGamePath(game, "xr_3da.exe")));
    EXPECT_TRUE(std::filesystem::exists(JoinGamePath(game.native() + L"\\", "xr_3da.exe")));
    EXPECT_FALSE(std::filesystem::exists(JoinGamePath(game, "xrCompress.exe")));
  }
}

TEST(WindowsPaths, ExecutableFolderHoldsTheRunningProgram) {
  wchar_t self[MAX_PATH * 4] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH * 4), 0u);
  const std::filesystem::path program(self);
  EXPECT_TRUE(std::filesystem::equivalent(ExecutableFolder() / program.filename(), program));
}

} // namespace
} // namespace velkrin
