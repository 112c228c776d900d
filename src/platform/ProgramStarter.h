#pragma once

#include "platform/AnsiText.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace velkrin {

// What went wrong when the system could not start a program at all. The
// launcher never checks what a started program does afterwards.
struct StartFailure {
  std::filesystem::path file; // the file that could not be started, as given
  std::string reason;         // the system's wording, UTF-8
};

// Starts a program or document the way the Windows shell's "open" verb does:
// with a parameter text (which may be absent), in a working folder, without
// waiting for it. The file and the folder are paths as the system names them;
// the parameter text is in the program's code page, as the game reads it.
class ProgramStarter {
public:
  virtual ~ProgramStarter() = default;

  // ownerWindow is the native handle of the window that asks (a HWND on
  // Windows); 0 for none.
  virtual std::optional<StartFailure> open(const std::filesystem::path &file,
                                           const std::optional<AnsiString> &parameters,
                                           const std::filesystem::path &workingFolder, std::uintptr_t ownerWindow) = 0;
};

// Windows hands a started program at most 32,767 UTF-16 units of command
// line, the closing NUL among them (CreateProcess's limit); a longer line
// would reach the game cut short. The game is the same Windows program
// under Wine, with the same limit.
inline constexpr std::size_t kLongestCommandLine = 32766; // without the NUL

// How a started Windows program finds its own file named at the start of
// its command line: the full path as Windows names it (on Linux as Wine
// names a path outside its drives, "Z:" and the path with backslashes).
std::u16string StartedProgramName(const std::filesystem::path &file);

// The length, in UTF-16 units and without the closing NUL, of the command
// line a Windows program started as `file` with `parameters` receives: its
// name (StartedProgramName) in double quotes, then a blank and the
// parameters.
std::size_t StartedCommandLineLength(const std::filesystem::path &file, const std::optional<AnsiString> &parameters);

// The system's own way of starting programs: ShellExecuteW on Windows; on
// Linux a detached start without a command interpreter, through Wine for
// Windows programs.
std::unique_ptr<ProgramStarter> CreateSystemProgramStarter();

} // namespace velkrin
