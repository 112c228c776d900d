#pragma once

#include "platform/ProgramStarter.h"

#include <string>
#include <vector>

namespace velkrin {

// How a file is started on Linux.
enum class StartKind {
  Native,  // an ELF file, or a "#!" script with its run bit: started directly
  Windows, // anything else: "wine FILE ARGS..."
  Batch,   // a .bat or .cmd file: "wine cmd /c FILE"
};

StartKind ClassifyForStart(const std::string &fileUtf8);

// The argument vector for starting fileUtf8 with the given arguments (all
// UTF-8). wine is the full path of the wine program (only used for Windows
// programs and batch files).
std::vector<std::string> BuildStartArguments(StartKind kind, const std::string &fileUtf8,
                                             const std::vector<std::string> &arguments, const std::string &wine);

// Finds an executable file named name in the ':'-separated folder list path
// (an empty entry is the current folder); empty when there is none. The
// result is absolute: a program found through a relative entry such as "."
// must still be the one that runs after the start has changed into the
// game's folder.
std::string FindOnPath(const std::string &name, const std::string &path);

// The Wine program that starts Windows programs, as an absolute path: the
// value of WINE when it is set and not empty (as winetricks takes it: a path,
// or a name looked up on PATH), else "wine" on PATH. Empty when there is
// none. wineVariable and pathVariable are the two variables' values (null
// when unset).
std::string FindWine(const char *wineVariable, const char *pathVariable);

class PosixProgramStarter final : public ProgramStarter {
public:
  std::optional<StartFailure> open(const std::filesystem::path &file, const std::optional<AnsiString> &parameters,
                                   const std::filesystem::path &workingFolder, std::uintptr_t ownerWindow) override;
};

} // namespace velkrin
