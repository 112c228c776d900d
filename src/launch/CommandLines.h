#pragma once

#include "platform/AnsiText.h"

namespace velkrin {

// The three launch switches, refreshed from the switch check boxes before
// every start. An unchecked switch is empty text.
struct Switches {
  AnsiString build;    // "-build"
  AnsiString input;    // "-i"
  AnsiString prefetch; // "-noprefetch"
};

Switches UpdateSwitches(bool buildChecked, bool notCatchChecked, bool prefetchChecked);

// The three switches joined in order with nothing between them.
AnsiString SwitchPrefix(const Switches &switches);

// The game's start time for a weather list position; empty for any position
// but 0 to 3.
AnsiString WeatherStartTime(int weatherPosition);

// Values of the server tab. Edit texts are taken as typed; map and game mode
// are the selected list entries (empty when none is selected).
struct ServerValues {
  AnsiString playerName;
  AnsiString serverName;
  AnsiString map;
  AnsiString gameMode;
  int weatherPosition = -1;
  AnsiString rotate;
  AnsiString playerCount;
  AnsiString password;
};

struct ClientValues {
  AnsiString playerName;
  AnsiString map;
  AnsiString gameMode;
  int weatherPosition = -1;
  AnsiString rotate;
  AnsiString serverAddress;
  AnsiString password;
};

AnsiString ServerCommandLine(const Switches &switches, const ServerValues &values);
AnsiString ClientCommandLine(const Switches &switches, const ClientValues &values);
AnsiString SingleCommandLine(const Switches &switches, const AnsiString &runOptions);

// The game executable and its working folder for a game folder as typed.
inline constexpr const char *kGameExecutable = "xr_3da.exe";

} // namespace velkrin
