#include "platform/CodePage.h"

#include "platform/Unicode.h"

namespace velkrin {

AnsiString AnsiFromUtf8(std::string_view text) { return AnsiFromUtf16(Utf16FromUtf8(text)); }

std::optional<AnsiString> AnsiIfItFits(std::u16string_view text) {
  AnsiString ansi = AnsiFromUtf16(text);
  // Exactly the same text back, also where the system would put a look-alike
  // (a best fit) or '?' in place of a character the code page lacks.
  if (Utf16FromAnsi(ansi) != text)
    return std::nullopt;
  return ansi;
}

std::string Utf8FromAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char32_t c : DecodeUtf16(Utf16FromAnsi(text)))
    AppendUtf8(out, c);
  return out;
}

} // namespace velkrin
