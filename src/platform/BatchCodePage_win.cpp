#include "platform/BatchCodePage.h"

#include "platform/Win32Calls.h"

#include <windows.h>

namespace velkrin {

unsigned BatchCodePage() { return GetOEMCP(); }

std::optional<std::string> EncodeForBatchFile(std::u16string_view text) {
  if (text.empty())
    return std::string();
  const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
  const int length = static_cast<int>(text.size());
  const UINT codePage = BatchCodePage();
  if (win32::TakesConversionFlags(codePage)) {
    // A character the code page lacks is refused, not replaced by a default
    // or a look-alike.
    BOOL usedDefault = FALSE;
    const int size =
        win32::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault)
      return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    win32::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), size, nullptr, &usedDefault);
    if (usedDefault)
      return std::nullopt;
    return bytes;
  }
  // UTF-8 (an OEM code page of 65001) and GB18030 carry every character and
  // take no best-fit flag, default character or used-default flag: a lone
  // surrogate, no character at all, is what fails the conversion. The few
  // other code pages that take no flags (UTF-7, ISO-2022, ISCII) are
  // checked by reading the bytes back.
  const bool complete = codePage == CP_UTF8 || codePage == 54936;
  const DWORD flags = complete ? WC_ERR_INVALID_CHARS : 0;
  const int size = win32::WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0)
    return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (win32::WideCharToMultiByte(codePage, flags, wide, length, bytes.data(), size, nullptr, nullptr) != size)
    return std::nullopt;
  if (!complete) {
    std::wstring back(text.size() + 1, L'\0');
    const int backLength =
        win32::MultiByteToWideChar(codePage, 0, bytes.data(), size, back.data(), static_cast<int>(back.size()));
    if (backLength != length || back.compare(0, text.size(), wide, text.size()) != 0)
      return std::nullopt;
  }
  return bytes;
}

} // namespace velkrin
