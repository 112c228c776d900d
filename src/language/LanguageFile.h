#pragma once

#include "platform/IoResult.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace velkrin {

// A language file: 34 texts, one a line, in the program's code page, or in
// UTF-8 after a byte order mark when a text needs a letter the code page
// lacks. The texts come and go as Unicode; the encoding is this module's
// business.
inline constexpr int kLanguageLineCount = 34;
using LanguageTexts = std::array<std::u16string, kLanguageLineCount>;

enum class LanguageEncoding {
  CodePage, // the program's code page, as every launcher reads it
  Utf8,     // UTF-8 after the byte order mark EF BB BF
};

// Reads lines 1..lineCount, handing each to onLine (1-based line number) in
// order; lines beyond the end of the file are handed over as empty texts.
// The whole file is read first (a language file is small), so a failure
// hands over nothing. OpenFailed when the file cannot be opened, is no
// regular file (a folder, a pipe, a device) or is bigger than any language
// file; Failed when a read fails after it was opened. A file that starts
// with the UTF-8 byte order mark is read as UTF-8, any other in the code
// page; encoding, when given, tells which.
IoResult ReadLanguageLines(const std::filesystem::path &file, int lineCount,
                           const std::function<void(int line, std::u16string &&text)> &onLine,
                           LanguageEncoding *encoding = nullptr);

// Only line 1, the language's name.
IoResult ReadLanguageName(const std::filesystem::path &file, std::u16string &name);

// Writes the 34 texts, each followed by CR LF, replacing the file (through a
// link, the file it points to) so that it is the old file or the whole new
// one. They are written in the program's code page while it holds every
// letter of them and at least is CodePage; otherwise in UTF-8 after a byte
// order mark, so no letter is ever lost. written, when given, tells which.
// OpenFailed when it cannot be created or opened; Failed when writing fails
// afterwards (a full disk): the old file is then as it was.
// Whether the program's code page holds every letter of the texts (a file
// of them then needs no UTF-8).
bool FitsCodePage(const LanguageTexts &texts);

IoResult WriteLanguageFile(const std::filesystem::path &file, const LanguageTexts &texts,
                           LanguageEncoding atLeast = LanguageEncoding::CodePage, LanguageEncoding *written = nullptr);

} // namespace velkrin
