#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkrin {

// Splits the parameter part of a Windows command line into arguments the way
// CommandLineToArgvW does (blanks separate arguments; double quotes group;
// backslashes are literal unless they precede a double quote). A program that
// is handed these arguments on Linux and rebuilt into a command line by Wine
// sees the same line, wherever the line has single blanks between its words
// and no double quotes.
std::vector<std::string> SplitWindowsParameters(std::string_view parameters);

} // namespace velkrin
