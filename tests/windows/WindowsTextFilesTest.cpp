// The launcher's text files on Windows: the C runtime's text mode would turn
// every LF written into CR LF (so CR LF into CR CR LF) and stop reading at the
// first byte 26. The language files, the unpack batch file and the settings
// file must come out and be read byte for byte as on Linux.

#include "WindowsTestFiles.h"

#include "language/LanguageFile.h"
#include "platform/CodePage.h"
#include "settings/SettingsStore.h"
#include "support/LanguageTexts.h"
#include "support/SettingsWrites.h"
#include "unpack/UnpackCommand.h"

#include <string>

#include <gtest/gtest.h>

namespace velkrin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

TEST(WindowsTextFiles, LanguageFileLinesEndInOneCrLf) {
  TempFolder folder;
  LanguageTexts texts;
  std::string expected;
  for (int i = 0; i < kLanguageLineCount; ++i) {
    const std::string bytes = "\xD2\xE5\xEA\xF1\xF2 " + std::to_string(i + 1) + "  "; // "Текст N", blanks at the end
    texts[static_cast<std::size_t>(i)] = Utf16FromAnsiBytes(bytes);
    expected += bytes + "\r\n";
  }
  const std::filesystem::path file = folder.path() / L"Русский.lng";

  ASSERT_TRUE(WriteLanguageFile(file, texts).ok());
  EXPECT_EQ(ReadBytes(file), expected);

  LanguageTexts back;
  ASSERT_TRUE(test::ReadLanguageTexts(file, back).ok());
  EXPECT_EQ(back, texts);
}

// A byte 26 ends only the text of its own line; the lines after it are read.
TEST(WindowsTextFiles, LanguageReaderReadsPastAByte26) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / L"ctrlz.lng";
  WriteBytes(file, "ab\x1A"
                   "c\r\nsecond\r\nthi\rrd\nfourth");

  LanguageTexts texts;
  ASSERT_TRUE(test::ReadLanguageTexts(file, texts).ok());
  EXPECT_EQ(texts[0], u"ab");
  EXPECT_EQ(texts[1], u"second");
  EXPECT_EQ(texts[2], u"third");
  EXPECT_EQ(texts[3], u"fourth");
}

TEST(WindowsTextFiles, UnpackBatchIsItsLineAndOneCrLf) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / L"Unpack.bat";
  // "C:\Игры\Velkrin" in the command interpreter's code page (866 here).
  const std::string line = "xrCompress.exe -diff C:\\\x88\xa3\xe0\xeb\\Velkrin";

  ASSERT_TRUE(WriteUnpackBatch(file, line).ok());
  EXPECT_EQ(ReadBytes(file), line + "\r\n");
}

TEST(WindowsTextFiles, SettingsLinesEndInOneCrLf) {
  TempFolder folder;
  const std::filesystem::path file = folder.path() / L"Setting.ini";
  WriteBytes(file, "[main]\r\nFolderPath=C:\\old\r\n");

  SettingsStore store(file);
  store.open();
  ASSERT_TRUE(velkrin::test::WriteString(store, u"main", u"FolderPath", u"C:\\games\\Velkrin"));
  ASSERT_TRUE(velkrin::test::WriteInteger(store, u"ServerOptions", u"Weather", -1));
  EXPECT_EQ(ReadBytes(file), "[main]\r\nFolderPath=C:\\games\\Velkrin\r\n[ServerOptions]\r\nWeather=-1\r\n");

  SettingsStore again(file);
  again.open();
  EXPECT_EQ(again.readString(u"main", u"FolderPath", u""), u"C:\\games\\Velkrin");
  EXPECT_EQ(again.readInteger(u"ServerOptions", u"Weather", 0), -1);
}

} // namespace
} // namespace velkrin
