#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace velkrin {
namespace {

// Outside Windows the program's code page is Windows-1251.
TEST(CodePage, RussianLettersRoundTripThroughWindows1251) {
  const std::string utf8 = "Ошибка открытия файла ёЁ №";
  const AnsiString ansi = AnsiFromUtf8(utf8);
  ASSERT_EQ(ansi.size(), 26u);
  EXPECT_EQ(static_cast<unsigned char>(ansi[0]), 0xCE);  // О
  EXPECT_EQ(static_cast<unsigned char>(ansi[22]), 0xB8); // ё
  EXPECT_EQ(static_cast<unsigned char>(ansi[23]), 0xA8); // Ё
  EXPECT_EQ(static_cast<unsigned char>(ansi[25]), 0xB9); // №
  EXPECT_EQ(Utf8FromAnsi(ansi), utf8);
}

TEST(CodePage, EveryByteDecodesAndEncodesBack) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  EXPECT_EQ(AnsiFromUtf16(Utf16FromAnsi(all)), all);
  EXPECT_EQ(AnsiFromUtf8(Utf8FromAnsi(all)), all);
}

TEST(CodePage, CharactersTheCodePageLacksBecomeQuestionMarks) {
  EXPECT_EQ(AnsiFromUtf8("a\xE4\xB8\xADz"), "a?z"); // a CJK letter
  EXPECT_EQ(AnsiFromUtf8("\xF0\x9F\x98\x80"), "?"); // an emoji (surrogate pair in UTF-16)
  EXPECT_EQ(AnsiFromUtf8("x\xC3\xA9y"), "x?y");     // é is not in Windows-1251
  EXPECT_EQ(AnsiFromUtf8("bad\xFF\xC3"), "bad??");  // malformed UTF-8
  EXPECT_EQ(AnsiFromUtf16(u"\xD800"), "?");         // a lone surrogate
}

TEST(CodePage, AsciiPassesUnchanged) {
  const std::string text = "C:\\games\\Velkrin -ltx user_net.ltx";
  EXPECT_EQ(AnsiFromUtf8(text), text);
  EXPECT_EQ(Utf8FromAnsi(text), text);
}

} // namespace
} // namespace velkrin
