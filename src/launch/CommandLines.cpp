#include "launch/CommandLines.h"

#include "platform/CodePage.h"
#include "text/OneLineText.h"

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

// The parts of a line in the program's code page, joined.
class Line {
public:
  Line &operator<<(const AnsiString &part) {
    text_ += part;
    return *this;
  }
  Line &operator<<(const char *part) {
    text_ += part;
    return *this;
  }
  // A line break would end the game's command line early (or, through
  // Wine, split it): a typed value goes in as a one-line field holds it.
  Line &operator<<(const std::u16string &typed) {
    text_ += AnsiFromUtf16(OneLineText(typed));
    return *this;
  }
  AnsiString text() const { return text_; }

private:
  AnsiString text_;
};

} // namespace

AnsiString ServerCommandLine(const Switches &switches, const ServerValues &v) {
  // The password stands between two slashes, with no key name of its own:
  // an empty password gives "//maxplayers=".
  Line line;
  line << SwitchPrefix(switches) << kStart << v.map << "/" << v.gameMode << "/hname=" << v.serverName << "/"
       << v.password << "/maxplayers=" << v.playerCount
       << "/rpfrz=5/ans=1/vote=1/anslen=5/dmbi=1/estime=" << WeatherStartTime(v.weatherPosition)
       << "/etimef=" << v.rotate << ") client(localhost/name=" << v.playerName << ")";
  return line.text();
}

AnsiString ClientCommandLine(const Switches &switches, const ClientValues &v) {
  // The password follows the player name directly.
  Line line;
  line << SwitchPrefix(switches) << kStart << v.map << "/" << v.gameMode
       << "/estime=" << WeatherStartTime(v.weatherPosition) << "/etimef=" << v.rotate << ") client(" << v.serverAddress
       << "/port=5445/name=" << v.playerName << v.password << ")";
  return line.text();
}

AnsiString SingleCommandLine(const Switches &switches, const std::u16string &runOptions) {
  Line line;
  line << SwitchPrefix(switches) << runOptions;
  return line.text();
}

} // namespace velkrin
