#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velkrin {

// The Windows command interpreter reads a batch file in the console's code
// page, which is the system's OEM code page (866 on Russian Windows), not
// its ANSI code page. On Linux the batch file is run by Wine's cmd, whose
// OEM code page follows the locale (LC_ALL, LC_CTYPE, LANG) as Windows'
// does for the same language: 866 for Russian, 850 for French, 437 for the
// C locale and English (United States).
unsigned BatchCodePage();

// text in that code page, or nothing when a character of it has no form
// there (written anyway it would reach the program as another character).
std::optional<std::string> EncodeForBatchFile(std::u16string_view text);

// The code page Wine takes for a locale name such as "ru_RU.UTF-8",
// "fr_FR@euro" or "C". Exposed for its tests.
unsigned OemCodePageForLocale(std::string_view locale);

} // namespace velkrin
