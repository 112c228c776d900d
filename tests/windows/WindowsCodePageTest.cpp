// The program's code page on Windows is the system's ANSI code page. These
// tests run with a Russian one (scripts/test-windows.sh starts Wine with
// LC_ALL=ru_RU.UTF-8), where it must behave as Windows-1251 does on Linux.

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <windows.h>

namespace velkrin {
namespace {

// VELKRIN_ANSI_CODE_PAGE names another one where a run means another
// system on purpose (the German one of scripts/test-windows.sh).
TEST(WindowsCodePage, TestsRunWithTheIntendedAnsiCodePage) {
  const char *intended = std::getenv("VELKRIN_ANSI_CODE_PAGE");
  ASSERT_EQ(GetACP(), intended != nullptr ? std::strtoul(intended, nullptr, 10) : 1251u)
      << "start the tests with a Russian locale, e.g. LC_ALL=ru_RU.UTF-8 under Wine";
}

// А..я are 0xC0..0xFF in Windows-1251, in alphabetical order; Ё, ё and № lie
// apart.
TEST(WindowsCodePage, RussianLettersRoundTripThroughTheAnsiCodePage) {
  std::u16string letters;
  std::string bytes;
  for (int i = 0; i < 64; ++i) {
    letters += static_cast<char16_t>(0x0410 + i);
    bytes += static_cast<char>(0xC0 + i);
  }
  letters += u"ЁёN№";
  bytes += "\xA8\xB8N\xB9";

  EXPECT_EQ(AnsiFromUtf16(letters), bytes);
  EXPECT_EQ(Utf16FromAnsi(bytes), letters);
}

TEST(WindowsCodePage, Utf8TextsGoThroughTheAnsiCodePage) {
  const std::string utf8 = "Игрок Ёж №5";
  const AnsiString ansi = AnsiFromUtf8(utf8);
  EXPECT_EQ(ansi, "\xC8\xE3\xF0\xEE\xEA \xA8\xE6 \xB9"
                  "5");
  EXPECT_EQ(Utf8FromAnsi(ansi), utf8);
}

TEST(WindowsCodePage, EveryByteDecodesAndEncodesBack) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  const std::u16string decoded = Utf16FromAnsi(all);
  ASSERT_EQ(decoded.size(), all.size());
  EXPECT_EQ(AnsiFromUtf16(decoded), all);
  EXPECT_EQ(AnsiFromUtf8(Utf8FromAnsi(all)), all);
}

// The same replacement as on Linux: one '?' for each character the code page
// lacks, with no "best fit" look-alike (é must not turn into e).
TEST(WindowsCodePage, CharactersTheCodePageLacksBecomeQuestionMarks) {
  EXPECT_EQ(AnsiFromUtf8("a\xE4\xB8\xADz"), "a?z"); // a CJK letter
  EXPECT_EQ(AnsiFromUtf8("\xF0\x9F\x98\x80"), "?"); // an emoji (surrogate pair in UTF-16)
  EXPECT_EQ(AnsiFromUtf8("x\xC3\xA9y"), "x?y");     // é
  EXPECT_EQ(AnsiFromUtf16(u"\u0102\u2260"), "??");  // Ă, ≠
  EXPECT_EQ(AnsiFromUtf16(u"\xD800"), "?");         // a lone surrogate
}

} // namespace
} // namespace velkrin
