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

// The system's own way of starting programs: ShellExecuteW on Windows; on
// Linux a detached start without a command interpreter, through Wine for
// Windows programs.
std::unique_ptr<ProgramStarter> CreateSystemProgramStarter();

} // namespace velkrin
