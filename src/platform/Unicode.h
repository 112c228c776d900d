#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velkrin {

// UTF-8 where a file or the system wants it: the text goes from one form to
// the other one character at a time.

// UTF-16's surrogates: a high one followed by a low one is one character;
// one alone is none.
constexpr bool IsSurrogate(char16_t c) { return c >= 0xD800 && c < 0xE000; }
constexpr bool StartsSurrogatePair(std::u16string_view text, std::size_t at) {
  return at + 1 < text.size() && text[at] >= 0xD800 && text[at] < 0xDC00 && text[at + 1] >= 0xDC00 &&
         text[at + 1] < 0xE000;
}

// The UTF-8 byte order mark, which a file in UTF-8 may start with.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Appends c to out in UTF-8.
void AppendUtf8(std::string &out, char32_t c);

// Whether a UTF-8 sequence of a surrogate (ED A0 80 to ED BF BF) is malformed,
// as the Unicode standard has it, or stands for the surrogate itself, as
// WTF-8 carries a lone UTF-16 surrogate in a text that was UTF-16.
enum class Utf8Surrogates { Malformed, Accepted };

// The character that starts at `at` (< text.size()) and the bytes it takes.
// Malformed UTF-8 is taken as the Unicode standard's best practice (and the
// WHATWG Encoding standard) asks: each maximal start of a well-formed
// sequence that is cut short, and each byte that starts none, is one
// U+FFFD (valid false). So an overlong form (C0 80, E0 80 AF), a surrogate
// (ED A0 80) and a value past U+10FFFF (F4 90 80 80) give one U+FFFD for
// each of their bytes, and E2 82 cut short by an ASCII byte gives one.
struct Utf8Character {
  char32_t value = 0xFFFD;
  std::size_t length = 1;
  bool valid = false;
};
Utf8Character DecodeUtf8At(std::string_view text, std::size_t at,
                           Utf8Surrogates surrogates = Utf8Surrogates::Malformed);

// UTF-16 to UTF-8 and back. A lone surrogate, which UTF-8 cannot hold,
// becomes U+FFFD. Malformed UTF-8 becomes U+FFFD as DecodeUtf8At takes it
// (which no single-byte code page has, so it ends up as '?' there).
std::string Utf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromUtf8(std::string_view text);

// Appends c (a character, or with Utf8Surrogates::Accepted a lone
// surrogate) to out in UTF-16.
void AppendUtf16(std::u16string &out, char32_t c);

} // namespace velkrin
