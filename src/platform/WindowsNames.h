#pragma once

#include <string_view>

namespace velkrin {

// True when a file or folder name (one part of a path) is one Windows
// cannot hold: it has one of < > : " | ? * \ or a control character, or it
// ends in a dot or a space ("." and ".." themselves are fine). Wine cannot
// give a Windows program such a folder under its own name.
bool WindowsCannotHoldName(std::string_view utf8Name);

// True when any part of a path with '/' between its parts is such a name.
bool WindowsCannotHoldPath(std::string_view utf8Path);

} // namespace velkrin
