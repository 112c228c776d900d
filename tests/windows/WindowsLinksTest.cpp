// A Setting.ini or language file that is a symbolic link is written through
// to the file it points to, and the link stays; Unpack.bat at a link is the
// exception (see UnpackCommand.h). What ReplaceFileW does with a link as the
// file to replace is not documented (Wine refuses it), so the launcher
// replaces the file the link leads to.

#include "WindowsTestFiles.h"
#include "support/LanguageTexts.h"
#include "support/SettingsWrites.h"

#include "language/LanguageFile.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

namespace velkrin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class WindowsLinks : public ::testing::Test {
protected:
  // target in a folder of its own, and name beside the launcher a link to it.
  std::filesystem::path linkTo(const std::wstring &name, const std::string &bytes) {
    std::filesystem::create_directories(folder_.path() / L"Синхронизация");
    target_ = folder_.path() / L"Синхронизация" / name;
    WriteBytes(target_, bytes);
    std::filesystem::create_directories(folder_.path() / L"launcher");
    if (!testing::MakeFileLink(folder_.path() / L"launcher", name, L"..\\Синхронизация\\" + name))
      return {};
    return folder_.path() / L"launcher" / name;
  }
  // Whether name is still a link to target: it reads as target does, and a
  // change through target shows there.
  bool stillALinkTo(const std::filesystem::path &link) {
    WriteBytes(target_, ReadBytes(target_) + "; checked\r\n");
    return ReadBytes(link) == ReadBytes(target_);
  }

  TempFolder folder_;
  std::filesystem::path target_;
};

TEST_F(WindowsLinks, ASettingsFileThatIsALinkIsWrittenThrough) {
  const std::filesystem::path link = linkTo(L"Setting.ini", "[main]\r\nLanguage=1\r\n");
  if (link.empty())
    GTEST_SKIP() << "no symbolic link could be made here";
  SettingsStore store(link);
  store.open();
  EXPECT_EQ(store.readInteger(u"main", u"Language", 0), 1);
  ASSERT_TRUE(test::WriteString(store, u"main", u"FolderPath", u"C:\\Игры"));

  EXPECT_EQ(ReadBytes(target_), "[main]\r\nLanguage=1\r\nFolderPath=C:\\\xC8\xE3\xF0\xFB\r\n");
  EXPECT_TRUE(stillALinkTo(link));
}

TEST_F(WindowsLinks, ALanguageFileThatIsALinkIsWrittenThrough) {
  const std::filesystem::path link = linkTo(L"Translation.lng", "old\r\n");
  if (link.empty())
    GTEST_SKIP() << "no symbolic link could be made here";
  LanguageTexts texts;
  texts[0] = u"Мой";
  ASSERT_TRUE(WriteLanguageFile(link, texts).ok());

  LanguageTexts read;
  ASSERT_TRUE(test::ReadLanguageTexts(target_, read).ok());
  EXPECT_EQ(read, texts);
  EXPECT_TRUE(stillALinkTo(link));
}

} // namespace
} // namespace velkrin
