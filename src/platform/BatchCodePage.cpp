/*
 * Maps a locale name to an OEM code page number through a constant table. The name is cut down to
 * its language and territory, one Serbian case is settled by its modifier, and the table is then
 * searched for the full name and after that for the language alone. No state is kept, so the
 * result depends on the argument only.
 */
#include "platform/BatchCodePage.h"

#include <array>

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

} // namespace

unsigned OemCodePageForLocale(std::string_view locale) {
  // "language[_TERRITORY][.codeset][@modifier]"
  const std::size_t end = locale.find_first_of(".@");
  // Without a codeset or modifier, end is npos and the whole text stays: "ru_RU.UTF-8" gives
  // "ru_RU", "C" stays "C".
  const std::string_view name = locale.substr(0, end);
  const std::string_view language = name.substr(0, name.find('_'));
  // Searched in locale, since name has lost the modifier; the table alone would give 855 through
  // "sr".
  if (name == "sr_RS" && locale.find("@latin") != std::string_view::npos)
    return 852;
  // Full names go first, so "zh_TW" gives 950 before "zh" can give 936, whatever the order of the
  // rows.
  for (const auto &entry : kOemCodePages) {
    if (entry.language == name)
      return entry.codePage;
  }
  // "en_GB" has no row of its own and gets 850 from "en".
  for (const auto &entry : kOemCodePages) {
    if (entry.language == language)
      return entry.codePage;
  }
  // "C", an empty name and languages without a row end here.
  return 437;
}

} // namespace velkrin
