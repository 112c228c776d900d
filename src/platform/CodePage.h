#pragma once

#include "platform/AnsiText.h"

#include <optional>
#include <string>
#include <string_view>

namespace velkrin {

// Conversions between the program's single-byte code page and Unicode.
// On Windows the code page is the system's ANSI code page; elsewhere it is
// Windows-1251. A character the code page lacks becomes '?'.
AnsiString AnsiFromUtf16(std::u16string_view text);
std::u16string Utf16FromAnsi(std::string_view text);

// The text in the code page when it holds every character of it; nothing
// when one would be lost.
std::optional<AnsiString> AnsiIfItFits(std::u16string_view text);

// UTF-8 is what Linux wants for file names and program arguments.
AnsiString AnsiFromUtf8(std::string_view text);
std::string Utf8FromAnsi(std::string_view text);

} // namespace velkrin
