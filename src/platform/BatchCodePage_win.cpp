#include "platform/BatchCodePage.h"

#include <windows.h>

namespace velkrin {

unsigned BatchCodePage() { return GetOEMCP(); }

std::optional<std::string> EncodeForBatchFile(std::u16string_view text) {
  if (text.empty())
    return std::string();
  const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
  const int length = static_cast<int>(text.size());
  const UINT codePage = BatchCodePage();
  // UTF-8 and GB18030 carry every character and take no best-fit flags.
  const bool complete = codePage == CP_UTF8 || codePage == 54936;
  BOOL usedDefault = FALSE;
  const DWORD flags = complete ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  const int size =
      WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, nullptr, complete ? nullptr : &usedDefault);
  if (size <= 0 || usedDefault)
    return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, flags, wide, length, bytes.data(), size, nullptr, complete ? nullptr : &usedDefault);
  if (usedDefault)
    return std::nullopt;
  return bytes;
}

} // namespace velkrin
