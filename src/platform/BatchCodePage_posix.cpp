#include "platform/BatchCodePage.h"

#include <cstdlib>
#include <string>

#include <iconv.h>

namespace velkrin {

namespace {

// The locale that decides the character type, as the C library takes it.
std::string_view CharacterLocale() {
  for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char *value = std::getenv(name);
    if (value != nullptr && *value != '\0')
      return value;
  }
  return "C";
}

} // namespace

unsigned BatchCodePage() { return OemCodePageForLocale(CharacterLocale()); }

std::optional<std::string> EncodeForBatchFile(std::u16string_view text) {
  const std::string codeSet = "CP" + std::to_string(BatchCodePage());
  iconv_t converter = iconv_open(codeSet.c_str(), "UTF-16LE");
  if (converter == reinterpret_cast<iconv_t>(-1)) { // NOLINT(performance-no-int-to-ptr): iconv_open's failure
    // A code page the C library cannot convert to: plain ASCII is the same
    // in all of them.
    std::string bytes;
    for (const char16_t c : text) {
      if (c >= 0x80)
        return std::nullopt;
      bytes += static_cast<char>(c);
    }
    return bytes;
  }
  std::string input;
  input.reserve(text.size() * 2);
  for (const char16_t c : text) {
    input += static_cast<char>(c & 0xFF);
    input += static_cast<char>(c >> 8);
  }
  std::string bytes(text.size() * 4 + 4, '\0');
  char *in = input.data();
  std::size_t inLeft = input.size();
  char *out = bytes.data();
  std::size_t outLeft = bytes.size();
  const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  // Anything but a complete conversion without substitutes means a character
  // has no form in the code page.
  if (converted != 0 || inLeft != 0)
    return std::nullopt;
  bytes.resize(bytes.size() - outLeft);
  return bytes;
}

} // namespace velkrin
