#pragma once

#include <string>
#include <string_view>

namespace velkrin {

// The Unicode steps the code page conversions share.

// Appends c to out in UTF-8.
void AppendUtf8(std::string &out, char32_t c);

// Decodes UTF-8; malformed sequences become U+FFFD (which no single-byte
// code page has, so they end up as '?').
std::u32string DecodeUtf8(std::string_view text);

// Decodes UTF-16: a surrogate pair is one character, a lone surrogate stays
// as it is.
std::u32string DecodeUtf16(std::u16string_view text);

// UTF-16 to UTF-8 and back. A lone surrogate, which UTF-8 cannot hold,
// becomes U+FFFD; malformed UTF-8 becomes U+FFFD as in DecodeUtf8.
std::string Utf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromUtf8(std::string_view text);

} // namespace velkrin
