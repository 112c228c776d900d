// File names that are no valid UTF-16. NTFS takes any 16-bit units in a
// name, half of a surrogate pair among them, and no conversion to UTF-8
// takes such a name (path::string() throws). Every writer looks at the
// names beside the file it replaces, for the temporary files a killed write
// left behind; such a name there must neither stop the write nor end the
// program. Wine's file system takes no such name, so the names are given to
// the comparison itself, as the folder's listing would give them.

#include "WindowsTestFiles.h"

#include "platform/FilesShared.h"
#include "settings/SettingsStore.h"
#include "support/SettingsWrites.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace velkrin {
namespace {

namespace fs = std::filesystem;
using files_detail::TemporaryOwner;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

struct NameCase {
  const char *what;
  std::wstring name;
  std::wstring base;
  unsigned long owner; // 0: no temporary file of base
};

TEST(WindowsFileNames, TemporaryNamesAreComparedWithoutConversion) {
  const std::vector<NameCase> cases = {
      {"a temporary file", L"Setting.ini.4242.7.tmp", L"Setting.ini", 4242},
      {"of a Russian file name", L"Мой.lng.17.0.tmp", L"Мой.lng", 17},
      {"a lone high half", std::wstring(L"\xD800.txt"), L"Setting.ini", 0},
      {"a lone low half", std::wstring(L"x\xDC00y.lng"), L"Setting.ini", 0},
      {"a half where the process is", std::wstring(L"Setting.ini.\xD83D.0.tmp"), L"Setting.ini", 0},
      {"a half in the counter", std::wstring(L"Unpack.bat.12.\xDE00.tmp"), L"Unpack.bat", 0},
      {"a half in the base", std::wstring(L"Mine\xDFFF.lng.12.3.tmp"), std::wstring(L"Mine\xDFFF.lng"), 12},
      {"a whole pair is no digit", L"Setting.ini.1\U0001F600.0.tmp", L"Setting.ini", 0},
      {"another file's", L"Other.ini.4242.7.tmp", L"Setting.ini", 0},
      {"no counter", L"Setting.ini.4242.tmp", L"Setting.ini", 0},
      {"ten digits", L"Setting.ini.1234567890.0.tmp", L"Setting.ini", 0},
  };
  for (const NameCase &c : cases) {
    SCOPED_TRACE(c.what);
    unsigned long owner = 1;
    EXPECT_NO_THROW(owner = TemporaryOwner(c.name, c.base));
    EXPECT_EQ(owner, c.owner);
  }
}

// The comparison in a real folder: the stale temporary file of a file with
// a name beyond ASCII is still found (compared as UTF-16) and removed.
TEST(WindowsFileNames, WritesBesideAndIntoNamesWithRussianLetters) {
  TempFolder folder;
  const fs::path file = folder.path() / L"Настройки.ini";
  const fs::path stale = folder.path() / L"Настройки.ini.999999937.3.tmp";
  WriteBytes(stale, "left by a killed write");
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::minutes(5));

  SettingsStore store(file);
  store.open();
  ASSERT_TRUE(velkrin::test::WriteString(store, u"main", u"Language", u"1"));
  EXPECT_EQ(ReadBytes(file), "[main]\r\nLanguage=1\r\n");
  EXPECT_FALSE(fs::exists(stale));
}

} // namespace
} // namespace velkrin
