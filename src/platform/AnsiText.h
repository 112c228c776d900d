#pragma once

#include <string>

namespace velkrin {

// Text inside the program: single bytes in the program's code page
// (Windows-1251 on Linux, the system's ANSI code page on Windows). Settings,
// language files, the batch file and the composed command lines all use it;
// it is converted only where a widget or the operating system wants its own
// form (see CodePage.h).
using AnsiString = std::string;

} // namespace velkrin
