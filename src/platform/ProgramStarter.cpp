#include "platform/ProgramStarter.h"

#include "platform/CodePage.h"

namespace velkrin {

std::size_t StartedCommandLineLength(const std::filesystem::path &file, const std::optional<AnsiString> &parameters) {
  // The shell, and Wine alike, put the program's name in quotes.
  std::size_t length = StartedProgramName(file).size() + 2;
  if (parameters)
    length += 1 + Utf16FromAnsi(*parameters).size();
  return length;
}

} // namespace velkrin
