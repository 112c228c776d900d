#pragma once

#include "platform/AnsiText.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace velkrin {

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// The platform's folder separator inside texts that name files: '\' on
// Windows, '/' on Linux. Texts handed to the game keep their backslashes;
// this is only for paths the launcher itself opens or starts.
inline constexpr char kPathSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif

// GameFolder + separator + name, with the folder used exactly as typed.
AnsiString JoinGamePath(const AnsiString &folder, std::string_view name);

// A file-system path for a path text in the program's code page.
std::filesystem::path PathFromAnsi(const AnsiString &text);

// A file-system path for a text as the user typed it (UTF-16): on Linux its
// UTF-8 form, never passed through a single-byte code page.
std::filesystem::path PathFromText(std::u16string_view text);

// A file-system path as text in the program's code page (for messages).
AnsiString AnsiFromPath(const std::filesystem::path &path);

} // namespace velkrin
