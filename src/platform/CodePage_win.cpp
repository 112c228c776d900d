#include "platform/CodePage.h"

#include "platform/Unicode.h"
#include "platform/Win32Calls.h"

#include <windows.h>

namespace velkrin {

// The system's ANSI code page, through Windows' own converter.
AnsiString AnsiFromUtf16(std::u16string_view text) {
  if (text.empty())
    return {};
  std::wstring units;
  units.reserve(text.size());
  int size = 0;
  std::string out;
  if (win32::TakesConversionFlags(CP_ACP)) {
    // One '?' for each character the code page lacks, as on Linux: a
    // surrogate pair is one character (the converter would give one '?' for
    // each half), and no "best fit" look-alike stands in for a missing one
    // (é must not become e).
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (StartsSurrogatePair(text, i)) {
        units += L'\uFFFD';
        ++i;
      } else {
        units += static_cast<wchar_t>(text[i]);
      }
    }
    size = static_cast<int>(units.size());
    constexpr DWORD flags = WC_NO_BEST_FIT_CHARS;
    const int length = win32::WideCharToMultiByte(CP_ACP, flags, units.data(), size, nullptr, 0, "?", nullptr);
    out.assign(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
      win32::WideCharToMultiByte(CP_ACP, flags, units.data(), size, out.data(), length, "?", nullptr);
    return AnsiString::FromBytes(std::move(out));
  }
  // A system whose ANSI code page is UTF-8 (Windows' "Use Unicode UTF-8 for
  // worldwide language support") or GB18030 holds every character, surrogate
  // pairs among them, and takes neither flags nor a default character: only
  // a lone surrogate, which is no character, becomes '?'.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (StartsSurrogatePair(text, i)) {
      units += static_cast<wchar_t>(text[i]);
      units += static_cast<wchar_t>(text[++i]);
    } else {
      units += IsSurrogate(text[i]) ? L'?' : static_cast<wchar_t>(text[i]);
    }
  }
  size = static_cast<int>(units.size());
  const int length = win32::WideCharToMultiByte(CP_ACP, 0, units.data(), size, nullptr, 0, nullptr, nullptr);
  out.assign(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0)
    win32::WideCharToMultiByte(CP_ACP, 0, units.data(), size, out.data(), length, nullptr, nullptr);
  return AnsiString::FromBytes(std::move(out));
}

std::optional<AnsiString> AnsiIfItFits(std::u16string_view text) {
  AnsiString ansi = AnsiFromUtf16(text);
  // Exactly the same text back, also where the system would put a look-alike
  // (a best fit) or '?' in place of a character the code page lacks.
  if (Utf16FromAnsi(ansi) != text)
    return std::nullopt;
  return ansi;
}

std::u16string Utf16FromAnsiBytes(std::string_view bytes) {
  if (bytes.empty())
    return {};
  const int size = static_cast<int>(bytes.size());
  const int length = win32::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::u16string out(static_cast<std::size_t>(length > 0 ? length : 0), u'\0');
  if (length > 0)
    win32::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t *>(out.data()), length);
  return out;
}

} // namespace velkrin
