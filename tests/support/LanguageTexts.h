#pragma once

// All the texts of a language file, read the way the windows read them.

#include "language/LanguageFile.h"

#include <filesystem>
#include <utility>

namespace velkrin::test {

// Every text of file into texts; a failure leaves texts as they were.
// encoding, when given, tells how the file was written.
inline IoResult ReadLanguageTexts(const std::filesystem::path &file, LanguageTexts &texts,
                                  LanguageEncoding *encoding = nullptr) {
  LanguageTexts read = texts;
  IoResult result = ReadLanguageLines(
      file, kLanguageLineCount,
      [&read](int line, std::u16string &&text) { read[static_cast<std::size_t>(line - 1)] = std::move(text); },
      encoding);
  if (result.ok())
    texts = std::move(read);
  return result;
}

} // namespace velkrin::test
