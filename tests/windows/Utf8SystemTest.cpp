// A Windows set to "Use Unicode UTF-8 for worldwide language support" has
// the ANSI and the OEM code page 65001. scripts/test-windows.sh runs these
// once under Wine in hi_IN.UTF-8, which gives both; in any other run they
// are skipped. Every letter fits there: the game's command line, Setting.ini,
// a language file and Unpack.bat carry Cyrillic and Greek as they are, and
// the conversions go as Windows takes them there (no best-fit flag, no
// default character), which platform/Win32Calls.h holds them to.

#include "WindowsTestFiles.h"
#include "support/LanguageTexts.h"
#include "support/RecordingProgram.h"
#include "support/SettingsWrites.h"

#include "language/LanguageFile.h"
#include "platform/BatchCodePage.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/ProgramStarter.h"
#include "platform/Unicode.h"
#include "settings/SettingsStore.h"
#include "unpack/UnpackCommand.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velkrin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

constexpr char16_t kName[] = u"Игрок Ξένος é 中 \U0001F600";

class Utf8System : public ::testing::Test {
protected:
  void SetUp() override {
    if (GetACP() != CP_UTF8 || GetOEMCP() != CP_UTF8)
      GTEST_SKIP() << "code pages " << GetACP() << " / " << GetOEMCP() << ", not UTF-8 (run in hi_IN.UTF-8)";
  }
};

TEST_F(Utf8System, EveryCharacterFitsTheCodePage) {
  const std::string utf8 = Utf8FromUtf16(kName);
  EXPECT_EQ(AnsiFromUtf16(kName).bytes(), utf8);
  EXPECT_EQ(AnsiIfItFits(kName), AnsiString::FromBytes(utf8));
  EXPECT_EQ(Utf16FromAnsiBytes(utf8), kName);
  // A lone surrogate is no character: '?', as in any code page.
  EXPECT_EQ(AnsiFromUtf16(u"a\xD800z").bytes(), "a?z");
  EXPECT_EQ(AnsiIfItFits(u"a\xD800z"), std::nullopt);

  EXPECT_EQ(BatchCodePage(), 65001u);
  EXPECT_EQ(EncodeForBatchFile(kName), utf8);
  EXPECT_EQ(EncodeForBatchFile(u"a\xD800z"), std::nullopt);
}

TEST_F(Utf8System, TheGameGetsItsCommandLineWhole) {
  TempFolder folder;
  const std::filesystem::path game = folder.path() / L"Игры Ξ";
  std::filesystem::create_directories(game);
  std::filesystem::copy_file(ExecutableFolder() / L"velkrin_start_probe.exe", game / L"xr_3da.exe");
  const std::u16string parameters = std::u16string(u"-start client(localhost/name=") + kName + u")";

  EXPECT_FALSE(CreateSystemProgramStarter()
                   ->open(JoinGamePath(game, "xr_3da.exe"), AnsiFromUtf16(parameters), JoinGamePath(game, ""), 0)
                   .has_value());
  const std::string report = test::WaitForFile(game / L"started.txt", std::chrono::seconds(30)).value_or(std::string());
  ASSERT_FALSE(report.empty()) << "the probe did not start";
  EXPECT_EQ(report.substr(report.find('\n') + 1), Utf8FromUtf16(parameters) + "\n");
}

TEST_F(Utf8System, SettingsAndLanguageFilesHoldEveryLetter) {
  TempFolder folder;
  const std::filesystem::path settings = folder.path() / L"Setting.ini";
  SettingsStore store(settings);
  store.open();
  ASSERT_TRUE(test::WriteString(store, u"ServerOptions", u"PlayerName", kName));
  // The code page is UTF-8 and holds the name: no byte order mark needed.
  EXPECT_EQ(ReadBytes(settings), "[ServerOptions]\r\nPlayerName=" + Utf8FromUtf16(kName) + "\r\n");
  SettingsStore again(settings);
  again.open();
  EXPECT_EQ(again.readString(u"ServerOptions", u"PlayerName", u""), kName);
  // What Windows' own profile functions read there.
  wchar_t value[128] = {};
  GetPrivateProfileStringW(L"ServerOptions", L"PlayerName", L"", value, 128, settings.c_str());
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t *>(value)), kName);

  const std::filesystem::path language = folder.path() / L"Ελληνικά.lng";
  LanguageTexts texts;
  texts[0] = u"Ελληνικά";
  texts[1] = kName;
  LanguageEncoding written = LanguageEncoding::Utf8;
  ASSERT_TRUE(WriteLanguageFile(language, texts, LanguageEncoding::CodePage, &written).ok());
  EXPECT_EQ(written, LanguageEncoding::CodePage);
  LanguageTexts read;
  ASSERT_TRUE(test::ReadLanguageTexts(language, read).ok());
  EXPECT_EQ(read, texts);
}

// The command interpreter reads a batch file in the console's code page,
// which is the OEM code page: UTF-8 here, so the batch file is written in
// UTF-8 (without a byte order mark, which cmd would take for part of the
// first command), and the tool gets the folders as typed.
TEST_F(Utf8System, UnpackBatchReachesTheToolInUtf8) {
  TempFolder folder;
  const std::filesystem::path game = folder.path() / L"Игры Ξένος";
  std::filesystem::create_directories(game);
  std::filesystem::copy_file(ExecutableFolder() / L"velkrin_start_probe.exe", game / L"xrCompress.exe");
  const std::u16string gameText = game.u16string();
  const std::u16string out = u"D:\\Распаковка Ξ 中";

  const std::optional<std::string> line = UnpackBatchLine(gameText, out);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(*line, Utf8FromUtf16(UnpackCommand(gameText, out)));
  ASSERT_TRUE(WriteUnpackBatch(game / L"Unpack.bat", *line).ok());
  EXPECT_FALSE(
      CreateSystemProgramStarter()->open(JoinGamePath(game, "Unpack.bat"), std::nullopt, JoinGamePath(game, ""), 0));

  const std::string report = test::WaitForFile(game / L"started.txt", std::chrono::seconds(30)).value_or(std::string());
  ASSERT_FALSE(report.empty()) << "the tool did not start";
  const std::string gameUtf8 = Utf8FromUtf16(gameText);
  EXPECT_EQ(report.substr(report.find('\n') + 1),
            "-diff \"" + gameUtf8 + "\" \"" + gameUtf8 + "\\gamedata\" -out \"" + Utf8FromUtf16(out) + "\" pause\n");
}

} // namespace
} // namespace velkrin
