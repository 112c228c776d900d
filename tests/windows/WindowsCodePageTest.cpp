// The program's code page on Windows is the system's ANSI code page. These
// tests run with a Russian one (scripts/test-windows.sh starts Wine with
// LC_ALL=ru_RU.UTF-8), where it must behave as Windows-1251 does on Linux.

#include "platform/CodePage.h"
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <windows.h>

namespace velkrin {
namespace {

std::string Bytes(const AnsiString &text) { return text.bytes(); }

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

  EXPECT_EQ(Bytes(AnsiFromUtf16(letters)), bytes);
  EXPECT_EQ(Utf16FromAnsiBytes(bytes), letters);
  EXPECT_EQ(AnsiIfItFits(letters), AnsiString::FromBytes(bytes));
}

TEST(WindowsCodePage, TextsGoThroughTheAnsiCodePage) {
  const std::u16string text = u"Игрок Ёж №5";
  const AnsiString ansi = AnsiFromUtf16(text);
  EXPECT_EQ(Bytes(ansi), "\xC8\xE3\xF0\xEE\xEA \xA8\xE6 \xB9"
                         "5");
  EXPECT_EQ(Utf16FromAnsi(ansi), text);
}

TEST(WindowsCodePage, EveryByteDecodesAndEncodesBack) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  const std::u16string decoded = Utf16FromAnsiBytes(all);
  ASSERT_EQ(decoded.size(), all.size());
  EXPECT_EQ(Bytes(AnsiFromUtf16(decoded)), all);
  EXPECT_EQ(Utf16FromAnsi(AnsiString::FromBytes(all)), decoded);
  EXPECT_EQ(AnsiIfItFits(decoded), AnsiString::FromBytes(all));
}

// The same replacement as on Linux: one '?' for each character the code page
// lacks, with no "best fit" look-alike (é must not turn into e).
TEST(WindowsCodePage, CharactersTheCodePageLacksBecomeQuestionMarks) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {Utf16FromUtf8("a\xE4\xB8\xADz"), "a?z"}, // a CJK letter
      {u"\U0001F600", "?"},                     // an emoji (a surrogate pair)
      {u"x\u00E9y", "x?y"},                     // é
      {u"\u0102\u2260", "??"},                  // Ă, ≠
      {u"\xD800", "?"},                         // a lone surrogate
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Bytes(AnsiFromUtf16(c.text)), c.bytes);
    EXPECT_EQ(AnsiIfItFits(c.text), std::nullopt);
  }
}

} // namespace
} // namespace velkrin
