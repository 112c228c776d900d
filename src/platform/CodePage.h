#pragma once

#include "platform/AnsiText.h"

#include <optional>
#include <string>
#include <string_view>

namespace velkrin {

// Conversions between the program's single-byte code page and Unicode, one
// character at a time, with nothing in between. On Windows the code page is
// the system's ANSI code page; elsewhere it is Windows-1251.

// A character the code page lacks becomes '?' (a surrogate pair, one
// character, becomes one '?'; no look-alike stands in for it).
AnsiString AnsiFromUtf16(std::u16string_view text);

// The text in the code page when it holds every character of it; nothing
// when one would be lost. This is the test whether a text fits the code page:
// where it is needed, its result is the converted text.
std::optional<AnsiString> AnsiIfItFits(std::u16string_view text);

std::u16string Utf16FromAnsi(const AnsiString &text);

// The same for bytes known to be in the code page, where they lie in a file
// read whole (a line of a language file), without copying them first.
std::u16string Utf16FromAnsiBytes(std::string_view bytes);

} // namespace velkrin
