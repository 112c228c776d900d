#pragma once

#include "platform/AnsiText.h"

#include <string>

namespace velkrin {

// The three launch switches, refreshed from the switch check boxes before
// every start. An unchecked switch is empty text.
struct Switches {
  std::u16string build;    // "-build"
  std::u16string input;    // "-i"
  std::u16string prefetch; // "-noprefetch"
};

Switches UpdateSwitches(bool buildChecked, bool notCatchChecked, bool prefetchChecked);

// The three switches joined in order with nothing between them.
std::u16string SwitchPrefix(const Switches &switches);

// The game's start time for a weather list position; empty for any position
// but 0 to 3.
std::u16string WeatherStartTime(int weatherPosition);

// Values of the server tab, as the window shows them. Edit texts are taken
// as typed; map and game mode are the selected list entries (empty when none
// is selected).
struct ServerValues {
  std::u16string playerName;
  std::u16string serverName;
  std::u16string map;
  std::u16string gameMode;
  int weatherPosition = -1;
  std::u16string rotate;
  std::u16string playerCount;
  std::u16string password;
};

struct ClientValues {
  std::u16string playerName;
  std::u16string map;
  std::u16string gameMode;
  int weatherPosition = -1;
  std::u16string rotate;
  std::u16string serverAddress;
  std::u16string password;
};

// The command lines, in the program's code page, which is what the game
// reads (a letter the code page lacks becomes what the system makes of it,
// as in the game's own start).
AnsiString ServerCommandLine(const Switches &switches, const ServerValues &values);
AnsiString ClientCommandLine(const Switches &switches, const ClientValues &values);
AnsiString SingleCommandLine(const Switches &switches, const std::u16string &runOptions);

// The game executable and its working folder for a game folder as typed.
inline constexpr const char *kGameExecutable = "xr_3da.exe";

} // namespace velkrin
