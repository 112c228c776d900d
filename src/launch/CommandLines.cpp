#include "launch/CommandLines.h"

namespace velkrin {

Switches UpdateSwitches(bool buildChecked, bool notCatchChecked, bool prefetchChecked) {
  return Switches{
      buildChecked ? "-build" : "",
      notCatchChecked ? "-i" : "",
      prefetchChecked ? "-noprefetch" : "",
  };
}

AnsiString SwitchPrefix(const Switches &switches) { return switches.build + switches.input + switches.prefetch; }

AnsiString WeatherStartTime(int weatherPosition) {
  switch (weatherPosition) {
  case 0:
    return "9:0";
  case 1:
    return "1:0";
  case 2:
    return "16:30";
  case 3:
    return "12:0";
  default:
    return {};
  }
}

namespace {
constexpr const char *kStart = "-ltx user_net.ltx -external -nocache -start Server(";
}

AnsiString ServerCommandLine(const Switches &switches, const ServerValues &v) {
  // The password stands between two slashes, with no key name of its own:
  // an empty password gives "//maxplayers=".
  return SwitchPrefix(switches) + kStart + v.map + "/" + v.gameMode + "/hname=" + v.serverName + "/" + v.password +
         "/maxplayers=" + v.playerCount +
         "/rpfrz=5/ans=1/vote=1/anslen=5/dmbi=1/estime=" + WeatherStartTime(v.weatherPosition) + "/etimef=" + v.rotate +
         ") client(localhost/name=" + v.playerName + ")";
}

AnsiString ClientCommandLine(const Switches &switches, const ClientValues &v) {
  // The password follows the player name directly.
  return SwitchPrefix(switches) + kStart + v.map + "/" + v.gameMode + "/estime=" + WeatherStartTime(v.weatherPosition) +
         "/etimef=" + v.rotate + ") client(" + v.serverAddress + "/port=5445/name=" + v.playerName + v.password + ")";
}

AnsiString SingleCommandLine(const Switches &switches, const AnsiString &runOptions) {
  return SwitchPrefix(switches) + runOptions;
}

} // namespace velkrin
