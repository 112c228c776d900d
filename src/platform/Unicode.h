#pragma once

#include <string>
#include <string_view>

namespace velkrin {

// UTF-8 where a file or the system wants it: the text goes from one form to
// the other one character at a time.

// Appends c to out in UTF-8.
void AppendUtf8(std::string &out, char32_t c);

// UTF-16 to UTF-8 and back. A lone surrogate, which UTF-8 cannot hold,
// becomes U+FFFD. Malformed UTF-8 becomes U+FFFD, one for each byte that
// starts no complete sequence (which no single-byte code page has, so it ends
// up as '?' there).
std::string Utf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromUtf8(std::string_view text);

} // namespace velkrin
