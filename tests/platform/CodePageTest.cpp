#include "platform/CodePage.h"
#include "platform/Unicode.h"

#include <gtest/gtest.h>

namespace velkrin {
namespace {

std::string Bytes(const AnsiString &text) { return text.bytes(); }

// Outside Windows the program's code page is Windows-1251.
TEST(CodePage, RussianLettersRoundTripThroughWindows1251) {
  const std::u16string text = u"Ошибка открытия файла ёЁ №";
  const std::string ansi = Bytes(AnsiFromUtf16(text));
  ASSERT_EQ(ansi.size(), 26u);
  EXPECT_EQ(static_cast<unsigned char>(ansi[0]), 0xCE);  // О
  EXPECT_EQ(static_cast<unsigned char>(ansi[22]), 0xB8); // ё
  EXPECT_EQ(static_cast<unsigned char>(ansi[23]), 0xA8); // Ё
  EXPECT_EQ(static_cast<unsigned char>(ansi[25]), 0xB9); // №
  EXPECT_EQ(Utf16FromAnsi(AnsiFromUtf16(text)), text);
  EXPECT_EQ(AnsiIfItFits(text), AnsiFromUtf16(text));
}

TEST(CodePage, EveryByteDecodesAndEncodesBack) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  const std::u16string decoded = Utf16FromAnsiBytes(all);
  ASSERT_EQ(decoded.size(), all.size());
  EXPECT_EQ(Bytes(AnsiFromUtf16(decoded)), all);
  EXPECT_EQ(Utf16FromAnsi(AnsiString::FromBytes(all)), decoded);
  const std::optional<AnsiString> fitted = AnsiIfItFits(decoded);
  ASSERT_TRUE(fitted);
  EXPECT_EQ(Bytes(*fitted), all);
}

// Each character the code page lacks becomes one '?', and makes the text not
// fit it.
TEST(CodePage, CharactersTheCodePageLacksBecomeQuestionMarks) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {u"a\u4E2Dz", "a?z"},                       // a CJK letter
      {u"\U0001F600", "?"},                       // an emoji (a surrogate pair)
      {u"x\u00E9y", "x?y"},                       // é is not in Windows-1251
      {Utf16FromUtf8("bad\xFF\xC3"), "bad??"},    // malformed UTF-8 on its way in
      {u"\xD800", "?"},                           // a lone surrogate
      {std::u16string(u"\xDC00\xD800", 2), "??"}, // two, in the wrong order
      {u"\u0416\U0001F600\u0416", "\xC6?\xC6"},   // between letters it has
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Bytes(AnsiFromUtf16(c.text)), c.bytes);
    EXPECT_EQ(AnsiIfItFits(c.text), std::nullopt);
  }
}

TEST(CodePage, AsciiPassesUnchanged) {
  const std::u16string text = u"C:\\games\\Velkrin -ltx user_net.ltx ?";
  const std::string bytes = "C:\\games\\Velkrin -ltx user_net.ltx ?";
  EXPECT_EQ(Bytes(AnsiFromUtf16(text)), bytes);
  EXPECT_EQ(AnsiIfItFits(text), AnsiString::FromBytes(bytes));
  EXPECT_EQ(Utf16FromAnsiBytes(bytes), text);
}

} // namespace
} // namespace velkrin
