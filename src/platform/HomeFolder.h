#pragma once

#include <filesystem>

namespace velkrin {

// The user's home folder: `home` (the value of HOME) when it is set and not
// empty, else the system's record of the user; empty when neither gives
// one. Where a path starts with "~/" and where the XDG folders default to.
std::filesystem::path HomeFolder(const char *home);

} // namespace velkrin
