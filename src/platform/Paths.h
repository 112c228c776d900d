#pragma once

#include <filesystem>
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

// GameFolder + separator + name, with the folder used exactly as typed (a
// typed trailing separator stays, so it then stands twice).
std::filesystem::path JoinGamePath(const std::filesystem::path &folder, std::string_view name);

} // namespace velkrin
