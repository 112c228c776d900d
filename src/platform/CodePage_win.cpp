#include "platform/CodePage.h"

#include "platform/Unicode.h"

#include <windows.h>

namespace velkrin {

// The system's ANSI code page, through Windows' own converter.
AnsiString AnsiFromUtf16(std::u16string_view text) {
  if (text.empty())
    return {};
  // One '?' for each character the code page lacks, as on Linux: a surrogate
  // pair is one character (the converter would give one '?' for each half),
  // and no "best fit" look-alike stands in for a missing one (é must not
  // become e).
  std::wstring units;
  units.reserve(text.size());
  for (char32_t c : DecodeUtf16(text))
    units += c < 0x10000 ? static_cast<wchar_t>(c) : L'\uFFFD';
  const int size = static_cast<int>(units.size());
  constexpr DWORD flags = WC_NO_BEST_FIT_CHARS;
  const int length = WideCharToMultiByte(CP_ACP, flags, units.data(), size, nullptr, 0, "?", nullptr);
  AnsiString out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, flags, units.data(), size, out.data(), length, "?", nullptr);
  return out;
}

std::u16string Utf16FromAnsi(std::string_view text) {
  if (text.empty())
    return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::u16string out(static_cast<std::size_t>(length), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, reinterpret_cast<wchar_t *>(out.data()), length);
  return out;
}

} // namespace velkrin
