/*
 * Walks the text once with a single index: the outer loop skips blanks and starts an argument, the
 * inner one collects characters until a blank outside quotes or the end.
 */
#include "platform/WindowsCommandLine.h"

namespace velkrin {

std::vector<std::string> SplitWindowsParameters(std::string_view parameters) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  const std::size_t n = parameters.size();
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };

  while (true) {
    while (i < n && isBlank(parameters[i]))
      ++i;
    if (i >= n)
      break;

    std::string argument;
    bool quoted = false;
    while (i < n) {
      const char c = parameters[i];
      if (!quoted && isBlank(c))
        break;
      if (c == '\\') {
        std::size_t backslashes = 0;
        while (i < n && parameters[i] == '\\') {
          ++backslashes;
          ++i;
        }
        // Three backslashes before a quote give one backslash and a literal quote; two give one
        // backslash, and the quote then opens or closes a group.
        if (i < n && parameters[i] == '"') {
          argument.append(backslashes / 2, '\\');
          if (backslashes % 2 == 1) {
            argument += '"';
            ++i;
          }
          // An even count leaves the quote to the branch below.
        } else {
          argument.append(backslashes, '\\');
        }
        continue;
      }
      if (c == '"') {
        ++i;
        if (quoted && i < n && parameters[i] == '"') {
          // "" inside quotes stands for one literal quote.
          argument += '"';
          ++i;
        } else {
          quoted = !quoted;
        }
        continue;
      }
      argument += c;
      ++i;
    }
    // Added even when empty, so "" yields an empty argument. An unclosed quote runs to the end.
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

} // namespace velkrin
