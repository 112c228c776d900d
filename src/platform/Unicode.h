#pragma once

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

// Appends c to out in UTF-8.
void AppendUtf8(std::string &out, char32_t c);

// UTF-16 to UTF-8 and back. A lone surrogate, which UTF-8 cannot hold,
// becomes U+FFFD. Malformed UTF-8 becomes U+FFFD, one for each byte that
// starts no complete sequence (which no single-byte code page has, so it ends
// up as '?' there).
std::string Utf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromUtf8(std::string_view text);

} // namespace velkrin
