#include "platform/BatchCodePage.h"

#include <array>
#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace velkrin {

namespace {

struct LanguageCodePage {
  std::string_view language; // ISO 639 code, or language_TERRITORY where the territory decides
  unsigned codePage;
};

// The OEM code pages of Windows' locales, by language. English uses 437 in
// the United States only, 850 elsewhere; Serbian in Latin letters and
// Bosnian 852, in Cyrillic 855.
constexpr std::array kOemCodePages{
    LanguageCodePage{"en_US", 437}, LanguageCodePage{"en", 850},    LanguageCodePage{"ru", 866},
    LanguageCodePage{"uk", 866},    LanguageCodePage{"be", 866},    LanguageCodePage{"bg", 866},
    LanguageCodePage{"kk", 866},    LanguageCodePage{"ky", 866},    LanguageCodePage{"tt", 866},
    LanguageCodePage{"mn", 866},    LanguageCodePage{"mk", 855},    LanguageCodePage{"sr", 855},
    LanguageCodePage{"de", 850},    LanguageCodePage{"fr", 850},    LanguageCodePage{"es", 850},
    LanguageCodePage{"it", 850},    LanguageCodePage{"pt", 850},    LanguageCodePage{"nl", 850},
    LanguageCodePage{"da", 850},    LanguageCodePage{"sv", 850},    LanguageCodePage{"nb", 850},
    LanguageCodePage{"nn", 850},    LanguageCodePage{"no", 850},    LanguageCodePage{"fi", 850},
    LanguageCodePage{"is", 850},    LanguageCodePage{"ca", 850},    LanguageCodePage{"eu", 850},
    LanguageCodePage{"gl", 850},    LanguageCodePage{"pl", 852},    LanguageCodePage{"cs", 852},
    LanguageCodePage{"sk", 852},    LanguageCodePage{"hu", 852},    LanguageCodePage{"hr", 852},
    LanguageCodePage{"sl", 852},    LanguageCodePage{"ro", 852},    LanguageCodePage{"sq", 852},
    LanguageCodePage{"bs", 852},    LanguageCodePage{"el", 737},    LanguageCodePage{"tr", 857},
    LanguageCodePage{"az", 857},    LanguageCodePage{"he", 862},    LanguageCodePage{"ar", 720},
    LanguageCodePage{"et", 775},    LanguageCodePage{"lt", 775},    LanguageCodePage{"lv", 775},
    LanguageCodePage{"ja", 932},    LanguageCodePage{"zh_TW", 950}, LanguageCodePage{"zh_HK", 950},
    LanguageCodePage{"zh", 936},    LanguageCodePage{"ko", 949},    LanguageCodePage{"th", 874},
    LanguageCodePage{"vi", 1258},
};

#ifndef _WIN32
// The locale that decides the character type, as the C library takes it.
std::string_view CharacterLocale() {
  for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char *value = std::getenv(name);
    if (value != nullptr && *value != '\0')
      return value;
  }
  return "C";
}
#endif

} // namespace

unsigned OemCodePageForLocale(std::string_view locale) {
  // "language[_TERRITORY][.codeset][@modifier]"
  const std::size_t end = locale.find_first_of(".@");
  const std::string_view name = locale.substr(0, end);
  const std::string_view language = name.substr(0, name.find('_'));
  if (name == "sr_RS" && locale.find("@latin") != std::string_view::npos)
    return 852;
  for (const auto &entry : kOemCodePages) {
    if (entry.language == name)
      return entry.codePage;
  }
  for (const auto &entry : kOemCodePages) {
    if (entry.language == language)
      return entry.codePage;
  }
  return 437;
}

#ifdef _WIN32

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

#else

unsigned BatchCodePage() { return OemCodePageForLocale(CharacterLocale()); }

std::optional<std::string> EncodeForBatchFile(std::u16string_view text) {
  const std::string codeSet = "CP" + std::to_string(BatchCodePage());
  iconv_t converter = iconv_open(codeSet.c_str(), "UTF-16LE");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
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

#endif

} // namespace velkrin
