/*
 * Compares whole command lines, byte for byte, with literal text for the server, the client and
 * the single game. Each server or client row starts from a fresh set of initial values, lets its
 * own function change some of them, and then composes the line, so a row states only what differs
 * from the start. UpdateSwitches turns three flags into the switches that stand in front of each
 * line. The last tests check the code page of the result and what becomes of line breaks inside
 * values.
 */
#include "launch/CommandLines.h"

#include <gtest/gtest.h>

namespace velkrin {
namespace {

// The window's initial server values: first map and mode, weather 0.
ServerValues initialServer() {
  ServerValues v;
  // The password is not set here, so rows that leave it alone expect nothing between the two
  // slashes after hname.
  v.playerName = u"You name";
  v.serverName = u"ferolt";
  v.map = u"mp_exp_bath";
  v.gameMode = u"Deathmatch";
  v.weatherPosition = 0;
  v.rotate = u"1.0";
  // The player count is text, not a number, so a row can pass something like 32x and expect it
  // back unchanged.
  v.playerCount = u"8";
  return v;
}

// The client's starting values hold an address where the server's hold a server name and a player
// count. The password is again left unset and adds nothing after the name.
ClientValues initialClient() {
  ClientValues v;
  v.playerName = u"You name";
  v.map = u"mp_exp_bath";
  v.gameMode = u"Deathmatch";
  v.weatherPosition = 0;
  v.rotate = u"1.0";
  v.serverAddress = u"127.0.0.1";
  return v;
}

// The prefix is joined straight to this text, which therefore has to begin with its own dash.
// There is no blank between the closing bracket and client, unlike in the composed server and
// client lines.
const char *const kSingleDefault =
    "-ltx user_net.ltx -external -nocache -start Server(testers_mp_railroad/single)client(localhost/name=player)";

// The flags stand in the order of UpdateSwitches' parameters. A true prefetch yields -noprefetch,
// so the flag means that the switch is present.
struct SwitchCase {
  bool build, notCatch, prefetch;
  const char16_t *prefix;
};

class SwitchPrefixTest : public ::testing::TestWithParam<SwitchCase> {};

// The flags go through UpdateSwitches first, so each row checks both functions together.
TEST_P(SwitchPrefixTest, JoinsTheCheckedSwitchesInOrderWithoutBlanks) {
  const auto &c = GetParam();
  EXPECT_EQ(SwitchPrefix(UpdateSwitches(c.build, c.notCatch, c.prefetch)), c.prefix);
}

// Three flags give eight rows. A switch that is off leaves no gap: true, false, true gives
// -build-noprefetch.
INSTANTIATE_TEST_SUITE_P(
    AllCombinations, SwitchPrefixTest,
    ::testing::Values(SwitchCase{false, false, false, u""}, SwitchCase{false, false, true, u"-noprefetch"},
                      SwitchCase{true, false, false, u"-build"}, SwitchCase{false, true, false, u"-i"},
                      SwitchCase{true, true, false, u"-build-i"}, SwitchCase{true, false, true, u"-build-noprefetch"},
                      SwitchCase{false, true, true, u"-i-noprefetch"},
                      SwitchCase{true, true, true, u"-build-i-noprefetch"}));

// Hours and minutes carry no leading zero: position 0 gives 9:0, not 09:00.
TEST(WeatherStartTime, MapsTheFourPositionsAndNothingElse) {
  EXPECT_EQ(WeatherStartTime(0), u"9:0");
  EXPECT_EQ(WeatherStartTime(1), u"1:0");
  EXPECT_EQ(WeatherStartTime(2), u"16:30");
  EXPECT_EQ(WeatherStartTime(3), u"12:0");
  // Positions on both sides of the range 0 to 3 give an empty text instead of the nearest valid
  // time. -1 and 4 are the direct neighbours of the range.
  for (int position : {-1, 4, 5, -2, 1000})
    EXPECT_EQ(WeatherStartTime(position), u"") << position;
}

// The change is a plain function pointer, so a row's lambda may not capture anything. The name
// becomes the last part of the test's name and must be unique within the suite.
struct ServerCase {
  const char *name;
  Switches switches;
  void (*change)(ServerValues &);
  const char *expected;
};

class ServerCommandLineTest : public ::testing::TestWithParam<ServerCase> {};

// The values are built anew for each row, so one row's change cannot reach the next.
TEST_P(ServerCommandLineTest, ComposesTheLine) {
  const auto &c = GetParam();
  ServerValues values = initialServer();
  c.change(values);
  EXPECT_EQ(ServerCommandLine(c.switches, values).bytes(), c.expected);
}

// The arguments are build, notCatch and prefetch, in that order.
const Switches kNone = UpdateSwitches(false, false, false);
const Switches kPrefetch = UpdateSwitches(false, false, true);
const Switches kAll = UpdateSwitches(true, true, true);

// An empty value keeps its separators or its key, so the parts after it stay in place: with no
// password the line reads hname=ferolt//maxplayers=8, and with pw it reads
// hname=ferolt/pw/maxplayers=8. Weather position 0 appears as estime=9:0, and position -1 leaves
// estime= with nothing behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerCommandLineTest,
    ::testing::Values(
        ServerCase{"InitialValuesAllSwitchesOff", kNone, [](ServerValues &) {},
                   "-ltx user_net.ltx -external -nocache -start "
                   "Server(mp_exp_bath/Deathmatch/hname=ferolt//maxplayers=8/rpfrz=5/ans=1/vote=1/anslen=5/dmbi=1/"
                   "estime=9:0/etimef=1.0) client(localhost/name=You name)"},
        ServerCase{"PrefetchOnlyJoinsWithoutBlank", kPrefetch, [](ServerValues &) {},
                   "-noprefetch-ltx user_net.ltx -external -nocache -start "
                   "Server(mp_exp_bath/Deathmatch/hname=ferolt//maxplayers=8/rpfrz=5/ans=1/vote=1/anslen=5/dmbi=1/"
                   "estime=9:0/etimef=1.0) client(localhost/name=You name)"},
        ServerCase{"PasswordBetweenTwoSlashes", kNone, [](ServerValues &v) { v.password = u"pw"; },
                   "-ltx user_net.ltx -external -nocache -start "
                   "Server(mp_exp_bath/Deathmatch/hname=ferolt/pw/maxplayers=8/rpfrz=5/ans=1/vote=1/anslen=5/dmbi=1/"
                   "estime=9:0/etimef=1.0) client(localhost/name=You name)"},
        ServerCase{"NoWeatherSelectedLeavesStartTimeEmpty", kNone, [](ServerValues &v) { v.weatherPosition = -1; },
                   "-ltx user_net.ltx -external -nocache -start "
                   "Server(mp_exp_bath/Deathmatch/hname=ferolt//maxplayers=8/rpfrz=5/ans=1/vote=1/anslen=5/dmbi=1/"
                   "estime=/etimef=1.0) client(localhost/name=You name)"},
        ServerCase{"UnselectedMapAndModeAreEmpty", kNone,
                   [](ServerValues &v) {
                     // Both slashes remain, so the line begins with Server(//hname=ferolt.
                     v.map.clear();
                     v.gameMode.clear();
                   },
                   "-ltx user_net.ltx -external -nocache -start "
                   "Server(//hname=ferolt//maxplayers=8/rpfrz=5/ans=1/vote=1/anslen=5/dmbi=1/"
                   "estime=9:0/etimef=1.0) client(localhost/name=You name)"},
        ServerCase{"EverythingChangedAllSwitches", kAll,
                   [](ServerValues &v) {
                     // Leading, doubled and trailing blanks all have to survive. The Cyrillic
                     // letters come out as one byte each: the first name is C8 E2 E0 ED.
                     v.playerName = u" Иван  Петров ";
                     v.serverName = u"my server";
                     v.map = u"testers_mp_pool";
                     v.gameMode = u"ArtefactHunt";
                     v.weatherPosition = 2;
                     // An empty rotate still leaves its key, as etimef= just before the closing
                     // bracket.
                     v.rotate = u"";
                     v.playerCount = u"32x";
                     v.password = u"a b";
                   },
                   "-build-i-noprefetch-ltx user_net.ltx -external -nocache -start "
                   "Server(testers_mp_pool/ArtefactHunt/hname=my server/a b/maxplayers=32x/rpfrz=5/ans=1/vote=1/"
                   "anslen=5/dmbi=1/estime=16:30/etimef=) client(localhost/name="
                   " \xC8\xE2\xE0\xED  \xCF\xE5\xF2\xF0\xEE\xE2 )"}),
    [](const auto &row) { return std::string(row.param.name); });

// Built like ServerCase, with a change that works on the client's values.
struct ClientCase {
  const char *name;
  Switches switches;
  void (*change)(ClientValues &);
  const char *expected;
};

class ClientCommandLineTest : public ::testing::TestWithParam<ClientCase> {};

TEST_P(ClientCommandLineTest, ComposesTheLine) {
  const auto &c = GetParam();
  ClientValues values = initialClient();
  c.change(values);
  EXPECT_EQ(ClientCommandLine(c.switches, values).bytes(), c.expected);
}

// The Server part of a client line carries only map, mode and the two time values. The address
// opens the client part, and the port is 5445 in every row.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientCommandLineTest,
    ::testing::Values(
        ClientCase{"InitialValues", kPrefetch, [](ClientValues &) {},
                   "-noprefetch-ltx user_net.ltx -external -nocache -start "
                   "Server(mp_exp_bath/Deathmatch/estime=9:0/etimef=1.0) client(127.0.0.1/port=5445/name=You name)"},
        ClientCase{"PasswordFollowsNameDirectly", kNone, [](ClientValues &v) { v.password = u"secret"; },
                   "-ltx user_net.ltx -external -nocache -start "
                   "Server(mp_exp_bath/Deathmatch/estime=9:0/etimef=1.0) "
                   "client(127.0.0.1/port=5445/name=You namesecret)"},
        ClientCase{"NightWeatherOtherServer", kAll,
                   [](ClientValues &v) {
                     v.weatherPosition = 1;
                     v.serverAddress = u"10.0.0.5";
                     v.map = u"testers_mp_railroad";
                     v.gameMode = u"TeamDeathmatch";
                   },
                   "-build-i-noprefetch-ltx user_net.ltx -external -nocache -start "
                   "Server(testers_mp_railroad/TeamDeathmatch/estime=1:0/etimef=1.0) "
                   "client(10.0.0.5/port=5445/name=You name)"},
        ClientCase{"CloudsAndNothingSelected", kNone,
                   [](ClientValues &v) {
                     // Position 3 is the last one with a start time, 12:0. Only the map is
                     // cleared, so the slash before Deathmatch stays.
                     v.weatherPosition = 3;
                     v.map.clear();
                   },
                   "-ltx user_net.ltx -external -nocache -start "
                   "Server(/Deathmatch/estime=12:0/etimef=1.0) client(127.0.0.1/port=5445/name=You name)"},
        ClientCase{"PositionBeyondTheListHasNoStartTime", kNone, [](ClientValues &v) { v.weatherPosition = 4; },
                   "-ltx user_net.ltx -external -nocache -start "
                   "Server(mp_exp_bath/Deathmatch/estime=/etimef=1.0) client(127.0.0.1/port=5445/name=You name)"}),
    [](const auto &row) { return std::string(row.param.name); });

// The options are one finished text, so nothing is composed here: the switches go in front and the
// rest is passed on.
TEST(SingleCommandLine, IsThePrefixJoinedToTheOptions) {
  const std::u16string options = u"-ltx user_net.ltx -external -nocache -start "
                                 u"Server(testers_mp_railroad/single)client(localhost/name=player)";
  EXPECT_EQ(SingleCommandLine(kAll, options).bytes(),
            std::string("-build-i-noprefetch-ltx user_net.ltx -external -nocache -start "
                        "Server(testers_mp_railroad/single)client(localhost/name=player)"));
  EXPECT_EQ(SingleCommandLine(kPrefetch, options).bytes(), std::string("-noprefetch") + kSingleDefault);
  // No switches and no options give an empty line; no default text is filled in.
  EXPECT_EQ(SingleCommandLine(kNone, u"").bytes(), "");
  // Blanks at both ends are kept, so the options are not trimmed.
  EXPECT_EQ(SingleCommandLine(kNone, u"  spaced  ").bytes(), "  spaced  ");
  // What the game reads: Windows-1251, letters it lacks as the system
  // makes them.
  EXPECT_EQ(SingleCommandLine(kNone, u"name=Ёж").bytes(), "name=\xA8\xE6");
}

TEST(ServerCommandLine, GivesTheGameItsCodePage) {
  ServerValues values = initialServer();
  values.serverName = u"Сервер №1";
  // The expected text is split before the digit 1 because a hex escape takes in every hex digit
  // that follows it; unsplit, B9 and 1 would be read as one number.
  EXPECT_NE(ServerCommandLine(kNone, values)
                .bytes()
                .find("/hname=\xD1\xE5\xF0\xE2\xE5\xF0 \xB9"
                      "1/"),
            std::string::npos);
}

// A value that still holds a line break (a file the window did not check)
// reaches the game on one line, as the field would hold it.
TEST(CommandLines, NeverCarryALineBreak) {
  ServerValues server = initialServer();
  // A CR LF pair inside the text counts as one break and becomes one blank, while the break at the
  // end disappears: the result is Bob Smith.
  server.playerName = u"Bob\r\nSmith\n";
  // A break at the start disappears too, so the password directly follows its slash.
  server.password = u"\rsecret";
  const std::string serverLine = ServerCommandLine(kNone, server).bytes();
  ClientValues client = initialClient();
  client.serverAddress = u"127.0.0.1\n";
  const std::string clientLine = ClientCommandLine(kNone, client).bytes();
  // A lone LF between two options becomes a blank and the final CR is dropped, which gives -a -b.
  const std::string singleLine = SingleCommandLine(kNone, u"-a\n-b\r").bytes();
  // This loop only proves that no break is left. The checks after it prove that the text around
  // the breaks was kept.
  for (const std::string &line : {serverLine, clientLine, singleLine})
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
  EXPECT_NE(serverLine.find("/secret/maxplayers="), std::string::npos) << serverLine;
  EXPECT_NE(serverLine.find("name=Bob Smith)"), std::string::npos) << serverLine;
  EXPECT_NE(clientLine.find("client(127.0.0.1/port=5445/"), std::string::npos) << clientLine;
  EXPECT_EQ(singleLine, "-a -b");
}

} // namespace
} // namespace velkrin
