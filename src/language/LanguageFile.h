#pragma once

#include "platform/AnsiText.h"
#include "platform/IoResult.h"

#include <array>
#include <filesystem>
#include <functional>

namespace velkrin {

// A language file: 34 texts, one a line, in the program's code page.
inline constexpr int kLanguageLineCount = 34;
using LanguageTexts = std::array<AnsiString, kLanguageLineCount>;

// Reads lines 1..lineCount, handing each to onLine (1-based line number) as
// soon as it has been read; lines beyond the end of the file are handed over
// as empty texts. OpenFailed when the file cannot be opened; Failed when a
// read fails afterwards (lines handed over before stay handed over).
IoResult ReadLanguageLines(const std::filesystem::path &file, int lineCount,
                           const std::function<void(int line, AnsiString &&text)> &onLine);

// All 34 texts.
IoResult ReadLanguageFile(const std::filesystem::path &file, LanguageTexts &texts);

// Only line 1, the language's name.
IoResult ReadLanguageName(const std::filesystem::path &file, AnsiString &name);

// Writes the 34 texts, each followed by CR LF, replacing the file.
// OpenFailed when it cannot be created.
IoResult WriteLanguageFile(const std::filesystem::path &file, const LanguageTexts &texts);

} // namespace velkrin
