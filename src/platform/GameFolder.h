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

// The folder that the game folder (or the unpack folder), as typed, names
// for starting the game and unpacking. On Linux a leading "~/" stands for the user's home folder,
// as in a file dialog or a shell ("~/games/Velkrin" is games/Velkrin in
// it): the home folder is $HOME, or the system's record of the user when
// HOME is unset or empty. Only "~/" counts: "~" alone, "~user/" and a "~"
// anywhere else are names like any other. A folder with a drive letter
// ("C:\games\Velkrin", "c:/games/velkrin") is the one Wine gives a
// Windows program by that name: in the Wine prefix the game starts in
// (WINEPREFIX, else ~/.wine), through the drive's link in its dosdevices
// folder, each name matched without regard to case where it is not there as
// typed; a drive the prefix lacks leaves the text as it is. The typed text
// itself stays as it is (in the field and in Setting.ini). Windows has no
// such shorthand: there the folder is the text unchanged.
std::filesystem::path GameFolderPath(const std::filesystem::path &typed);

// The game folder as Unpack.bat names it to the command interpreter: the
// folder of GameFolderPath, but one typed with a drive letter as typed, which
// Wine's command interpreter finds itself. On Windows the text unchanged.
std::filesystem::path GameFolderForBatch(const std::filesystem::path &typed);

} // namespace velkrin
