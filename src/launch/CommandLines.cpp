#include "launch/CommandLines.h"

#include "platform/CodePage.h"
#include "text/OneLineText.h"

namespace velkrin {

Switches UpdateSwitches(bool buildChecked, bool notCatchChecked, bool prefetchChecked) {
  return Switches{
      buildChecked ? u"-build" : u"",
      notCatchChecked ? u"-i" : u"",
      prefetchChecked ? u"-noprefetch" : u"",
  };
}

std::u16string SwitchPrefix(const Switches &switches) { return switches.build + switches.input + switches.prefetch; }

std::u16string WeatherStartTime(int weatherPosition) {
  switch (weatherPosition) {
  case 0:
    return u"9:0";
  case 1:
    return u"1:0";
  case 2:
    return u"16:30";
  case 3:
    return u"12:0";
  default:
    return {};
  }
}

namespace {

constexpr std::u16string_view kStart = u"-ltx user_net.ltx -external -nocache -start Server(";

// The parts of a line, each put into the program's code page as it comes.
class Line {
public:
  // The line's own words.
  Line &operator<<(std::u16string_view part) {
    text_ += AnsiFromUtf16(part);
    return *this;
  }
  Line &operator<<(const char16_t *part) { return *this << std::u16string_view(part); }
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
  line << std::u16string_view(SwitchPrefix(switches)) << kStart << v.map << u"/" << v.gameMode << u"/hname="
       << v.serverName << u"/" << v.password << u"/maxplayers=" << v.playerCount
       << u"/rpfrz=5/ans=1/vote=1/anslen=5/dmbi=1/estime=" << std::u16string_view(WeatherStartTime(v.weatherPosition))
       << u"/etimef=" << v.rotate << u") client(localhost/name=" << v.playerName << u")";
  return line.text();
}

AnsiString ClientCommandLine(const Switches &switches, const ClientValues &v) {
  // The password follows the player name directly.
  Line line;
  line << std::u16string_view(SwitchPrefix(switches)) << kStart << v.map << u"/" << v.gameMode << u"/estime="
       << std::u16string_view(WeatherStartTime(v.weatherPosition)) << u"/etimef=" << v.rotate << u") client("
       << v.serverAddress << u"/port=5445/name=" << v.playerName << v.password << u")";
  return line.text();
}

AnsiString SingleCommandLine(const Switches &switches, const std::u16string &runOptions) {
  Line line;
  line << std::u16string_view(SwitchPrefix(switches)) << runOptions;
  return line.text();
}

} // namespace velkrin
