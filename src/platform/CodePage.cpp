#include "platform/CodePage.h"

#include "platform/Unicode.h"

namespace velkrin {

AnsiString AnsiFromUtf8(std::string_view text) {
  std::u16string utf16;
  for (char32_t c : DecodeUtf8(text)) {
    if (c >= 0x10000) {
      utf16 += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      utf16 += static_cast<char16_t>(c);
    }
  }
  return AnsiFromUtf16(utf16);
}

std::string Utf8FromAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t c : DecodeUtf16(Utf16FromAnsi(text)))
    AppendUtf8(out, c);
  return out;
}

} // namespace velkrin
