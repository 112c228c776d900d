/*
 * Checks which OEM code page belongs to a locale name, and which bytes a batch file's text becomes
 * in that code page. The first suite hands the name directly to the function. The second calls an
 * encoder that takes only the text, so its fixture puts the row's locale in force around each
 * test, and rows whose locale cannot be applied are skipped.
 */
#include "platform/BatchCodePage.h"

#include "support/TestSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace velkrin {
namespace {

struct LocaleCase {
  const char *name;
  const char *locale;
  unsigned codePage;
};

class OemCodePageForLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(OemCodePageForLocaleTest, FollowsTheLanguage) {
  EXPECT_EQ(OemCodePageForLocale(GetParam().locale), GetParam().codePage);
}

// The language alone does not always decide. The territory separates en_US (437) from en_GB (850)
// and zh_TW (950) from zh_CN (936), and the latin modifier moves sr_RS from 855 to 852. Unknown
// and empty names fall back to 437.
INSTANTIATE_TEST_SUITE_P(
    Locales, OemCodePageForLocaleTest,
    ::testing::Values(LocaleCase{"Russian", "ru_RU.UTF-8", 866}, LocaleCase{"Ukrainian", "uk_UA.UTF-8", 866},
                      LocaleCase{"RussianWithoutCodeSet", "ru_RU", 866}, LocaleCase{"LanguageOnly", "ru", 866},
                      LocaleCase{"C", "C", 437}, LocaleCase{"CUtf8", "C.UTF-8", 437}, LocaleCase{"Posix", "POSIX", 437},
                      LocaleCase{"EnglishUnitedStates", "en_US.UTF-8", 437},
                      LocaleCase{"EnglishBritain", "en_GB.UTF-8", 850}, LocaleCase{"French", "fr_FR.UTF-8", 850},
                      LocaleCase{"GermanEuro", "de_DE@euro", 850}, LocaleCase{"Polish", "pl_PL.UTF-8", 852},
                      LocaleCase{"SerbianCyrillic", "sr_RS.UTF-8", 855},
                      LocaleCase{"SerbianLatin", "sr_RS.UTF-8@latin", 852}, LocaleCase{"Greek", "el_GR.UTF-8", 737},
                      LocaleCase{"ChineseTaiwan", "zh_TW.UTF-8", 950}, LocaleCase{"ChineseChina", "zh_CN.UTF-8", 936},
                      LocaleCase{"Unknown", "xx_YY.UTF-8", 437}, LocaleCase{"Empty", "", 437}),
    [](const auto &row) { return std::string(row.param.name); });

// An absent result means that the text cannot be encoded, which differs from an empty string, the
// valid result for empty text.
struct EncodeCase {
  const char *name;
  const char *locale; // LC_ALL on Linux; on Windows the tests run with OEM code page 866
  std::u16string text;
  std::optional<std::string> bytes;
};

class EncodeForBatchFileTest : public ::testing::TestWithParam<EncodeCase> {
protected:
  void SetUp() override {
    // Where no locale could be applied, only the ru_RU rows match the code page in force. The
    // conversion to std::string makes this compare the text, not two pointers.
    if (!locale_.applied() && std::string(GetParam().locale) != "ru_RU.UTF-8")
      GTEST_SKIP() << "the Windows code page is the system's own (866 here)";
  }
  // As a member it is built before SetUp and lasts until the fixture is destroyed, so the locale
  // covers the whole test body.
  const test::ScopedLocale locale_{GetParam().locale};
};

TEST_P(EncodeForBatchFileTest, WritesWhatTheCommandInterpreterReads) {
  EXPECT_EQ(EncodeForBatchFile(GetParam().text), GetParam().bytes);
}

// A single letter that the code page lacks rejects the whole text; nothing is replaced by a
// question mark. The caret and the ampersand pass unchanged, so escaping is not done here. The
// French literal is split because the c after 82 would count as a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, EncodeForBatchFileTest,
    ::testing::Values(EncodeCase{"AsciiUnchanged", "ru_RU.UTF-8", u"xrCompress.exe -diff D:\\G ^& x",
                                 "xrCompress.exe -diff D:\\G ^& x"},
                      // "Игры Ёё" in code page 866, not in 1251 (which would be C8 E3 F0 FB).
                      EncodeCase{"RussianIn866", "ru_RU.UTF-8", u"Игры Ёё", "\x88\xa3\xe0\xeb \xf0\xf1"},
                      EncodeCase{"LetterMissingFrom866", "ru_RU.UTF-8", u"D:\\Jeux é", std::nullopt},
                      EncodeCase{"ChineseMissingFrom866", "ru_RU.UTF-8", u"D:\\游戏", std::nullopt},
                      EncodeCase{"FrenchIn850", "fr_FR.UTF-8", u"Téléchargements",
                                 "T\x82l\x82"
                                 "chargements"},
                      EncodeCase{"RussianMissingFrom850", "fr_FR.UTF-8", u"Игры", std::nullopt},
                      EncodeCase{"EmptyText", "C", u"", ""}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace velkrin
