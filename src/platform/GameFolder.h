#pragma once

#include <filesystem>

namespace velkrin {

// Why the game folder, as typed, cannot be used to start the game or to
// write Unpack.bat there.
enum class GameFolderFault {
  None,
  // A NUL would cut the path short: the start would name another file.
  HoldsNul,
  // On Linux: a name Windows cannot hold (see WindowsNames.h) in the folder's
  // path. Wine cannot map such a folder and would run the program in its own
  // system folder instead, without a word.
  NameWindowsCannotHold,
};

// A folder that does not exist is not refused here: starting from it fails
// on its own, with the system's reason.
GameFolderFault CheckGameFolder(const std::filesystem::path &folder);

} // namespace velkrin
