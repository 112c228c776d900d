#include "settings/OptionsModel.h"

#include "support/FileBytes.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velkrin {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// A Setting.ini that holds every key, in Windows-1251 where it has letters
// (the program's code page on Linux; the Windows run of these tests knows
// only ASCII here).
const std::string kEveryKey = "[main]\r\n"
                              "FolderPath=D:\\Games\\Velkrin\r\n"
                              "SaveRunOptions=1\r\n"
                              "Language=2\r\n"
                              "LanguageFile=Zzz.lng\r\n"
                              "[ServerOptions]\r\n"
                              "PlayerName=Host\r\n"
                              "ServerName=ferolt\r\n"
                              "MapName=0x2\r\n"
                              "Weather=2\r\n"
                              "Rotate=1.0\r\n"
                              "PlayerCount=8\r\n"
                              "GameMode=0\r\n"
                              "Build=0\r\n"
                              "Input=0\r\n"
                              "Prefetch=1\r\n"
                              "[ClientOptions]\r\n"
                              "PlayerName=Guest\r\n"
                              "MapName=1\r\n"
                              "Weather=3\r\n"
                              "Rotate=1.0\r\n"
                              "IP=127.0.0.1\r\n"
                              "GameMode=0\r\n"
                              "[Single]\r\n"
                              "RunOptions=-start\r\n";

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

// Keeps what it is given, or refuses it.
class FakeKeeper final : public SecretKeeper {
public:
  Kept keep(const OptionRow &row, const std::u16string &password) override {
    kept[std::u16string(row.section)] = password;
    return answer;
  }
  Kept answer = Kept::Stored;
  std::map<std::u16string, std::u16string> kept;
};

class OptionsModelTest : public test::TemporaryFolderTest {
protected:
  fs::path file() const { return folder() / "Setting.ini"; }
};

// One run: the file, what the window could show of it at the start, what
// the player did, and the file the close leaves.
struct RunCase {
  const char *name;
  std::string before;
  std::function<void(LauncherOptions &)> windowShows; // at the start, from what was read
  std::function<void(LauncherOptions &)> playerDoes;
  std::string after;
};

TEST_F(OptionsModelTest, WhatThePlayerDidNotChangeKeepsItsBytes) {
  const std::vector<RunCase> cases = {
      {"nothing changed, nothing rewritten", kEveryKey, [](LauncherOptions &) {}, [](LauncherOptions &) {}, kEveryKey},
      // The language file is gone: the list has no entry 2, so nothing is
      // selected, no language fills the server's weathers, and the window
      // shows -1 for both.
      {"a language file that is gone keeps the language and the weather", kEveryKey,
       [](LauncherOptions &o) {
         o.language = -1;
         o.languageFile.clear();
         o.serverWeather = -1;
       },
       [](LauncherOptions &) {}, kEveryKey},
      {"a language the player chose is written", kEveryKey,
       [](LauncherOptions &o) {
         o.language = -1;
         o.languageFile.clear();
         o.serverWeather = -1;
       },
       [](LauncherOptions &o) {
         o.language = 0;
         o.languageFile = u"English.lng";
       },
       Replaced(Replaced(kEveryKey, "Language=2\r\n", "Language=0\r\n"), "LanguageFile=Zzz.lng",
                "LanguageFile=English.lng")},
      {"a weather the player chose is written", kEveryKey, [](LauncherOptions &o) { o.serverWeather = -1; },
       [](LauncherOptions &o) { o.serverWeather = 1; }, Replaced(kEveryKey, "Weather=2", "Weather=1")},
      // Read in another code page, the name matches no listed file; the
      // window shows the listed one at that position, whose name this code
      // page cannot spell. Writing it would turn the whole file into UTF-8.
      {"a name in another code page is not rewritten",
       Replaced(kEveryKey, "LanguageFile=Zzz.lng",
                "LanguageFile=Fran\xE7"
                "ais.lng"),
       [](LauncherOptions &o) { o.languageFile = u"Fran\u00E7ais.lng \u0394"; }, [](LauncherOptions &) {},
       Replaced(kEveryKey, "LanguageFile=Zzz.lng",
                "LanguageFile=Fran\xE7"
                "ais.lng")},
      // The player changes one value: that line alone changes.
      {"one change, one line", kEveryKey, [](LauncherOptions &) {},
       [](LauncherOptions &o) { o.clientPlayerName = u"Other"; },
       Replaced(kEveryKey, "PlayerName=Guest", "PlayerName=Other")},
      {"the run options are not written while they are not kept", kEveryKey, [](LauncherOptions &) {},
       [](LauncherOptions &o) {
         o.saveRunOptions = false;
         o.serverName = u"not kept";
         o.folderPath = u"E:\\Velkrin";
       },
       Replaced(Replaced(kEveryKey, "SaveRunOptions=1", "SaveRunOptions=0"), "D:\\Games\\Velkrin", "E:\\Velkrin")},
      {"a number as written by hand stays as written", kEveryKey, [](LauncherOptions &) {},
       [](LauncherOptions &o) { o.serverMap = 3; }, Replaced(kEveryKey, "MapName=0x2", "MapName=3")},
      // The remembered file is listed at another place now (a file added
      // before it): the position older launchers read follows it.
      {"the language's position follows its file", kEveryKey, [](LauncherOptions &o) { o.language = 4; },
       [](LauncherOptions &) {}, Replaced(kEveryKey, "Language=2\r\n", "Language=4\r\n")},
      {"a language file's name missing beside its position is filled in",
       Replaced(kEveryKey, "LanguageFile=Zzz.lng", "LanguageFile="),
       [](LauncherOptions &o) { o.languageFile = u"English.lng"; }, [](LauncherOptions &) {},
       Replaced(kEveryKey, "LanguageFile=Zzz.lng", "LanguageFile=English.lng")},
      // A key the file lacks is written with what the window shows.
      {"what the file lacks is added", "[main]\r\nFolderPath=D:\\Games\\Velkrin\r\n", [](LauncherOptions &) {},
       [](LauncherOptions &o) { o.saveRunOptions = false; },
       "[main]\r\nFolderPath=D:\\Games\\Velkrin\r\nSaveRunOptions=0\r\nLanguage=0\r\nLanguageFile=\r\n"},
  };
  for (const RunCase &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(test::WriteBytes(file(), c.before));
    OptionsModel model(file());
    LauncherOptions shown = model.open();
    c.windowShows(shown);
    model.startShown(shown);
    LauncherOptions now = shown;
    c.playerDoes(now);
    FakeKeeper keeper;
    const OptionsModel::CloseResult closed = model.close(now, keeper);
    EXPECT_TRUE(closed.written) << closed.failure.wording;
    EXPECT_EQ(test::ReadBytes(file()), c.after);
  }
}

TEST_F(OptionsModelTest, ReadsWhatTheFileHoldsOrTheDefaults) {
  ASSERT_TRUE(test::WriteBytes(file(), kEveryKey));
  OptionsModel model(file());
  const LauncherOptions &read = model.open();
  EXPECT_EQ(read.folderPath, u"D:\\Games\\Velkrin");
  EXPECT_EQ(read.language, 2);
  EXPECT_EQ(read.languageFile, u"Zzz.lng");
  EXPECT_EQ(read.serverMap, 2);
  EXPECT_EQ(read.clientWeather, 3);
  EXPECT_EQ(read.singleRunOptions, u"-start");
  EXPECT_TRUE(read.prefetch);

  ASSERT_TRUE(test::WriteBytes(file(), ""));
  const LauncherOptions &defaults = model.open();
  EXPECT_EQ(defaults.folderPath, u"C:\\games\\Velkrin");
  EXPECT_TRUE(defaults.saveRunOptions);
  EXPECT_EQ(defaults.language, 0);
  EXPECT_EQ(defaults.serverPlayerName, u"You name");
  EXPECT_EQ(defaults.serverName, u"ferolt");
  EXPECT_EQ(defaults.playerCount, u"8");
  EXPECT_EQ(defaults.serverAddress, u"127.0.0.1");
  EXPECT_EQ(defaults.clientRotate, u"1.0");
  EXPECT_TRUE(defaults.prefetch);
  EXPECT_FALSE(defaults.build);
  EXPECT_EQ(
      defaults.singleRunOptions,
      u"-ltx user_net.ltx -external -nocache -start Server(testers_mp_railroad/single)client(localhost/name=player)");
}

// A NUL in a value: Windows' profile functions give the text before it, and
// so does the model; the file keeps the rest unless the player changes it.
TEST_F(OptionsModelTest, ANulEndsAValueAsWindowsReadsIt) {
  const std::string before = "[ServerOptions]\r\nPlayerName=ab\0cd\r\nPassword=pw\0x\r\nMapName=1\0 9\r\n"s;
  ASSERT_TRUE(test::WriteBytes(file(), before));
  OptionsModel model(file());
  const LauncherOptions &read = model.open();
  EXPECT_EQ(read.serverPlayerName, u"ab");
  EXPECT_EQ(read.serverPassword, u"pw");
  EXPECT_EQ(read.serverMap, 1);
  model.startShown(read);
  FakeKeeper keeper;
  keeper.answer = SecretKeeper::Kept::NotStored;
  LauncherOptions now = read;
  now.serverPassword = u"pw";
  ASSERT_TRUE(model.close(now, keeper).written);
  const std::string after = test::ReadBytes(file());
  EXPECT_NE(after.find("PlayerName=ab\0cd\r\n"s), std::string::npos) << after;
  EXPECT_NE(after.find("MapName=1\0 9\r\n"s), std::string::npos) << after;
}

// The passwords go to the keeper, never into the file; a clear-text one an
// older launcher left goes once the store holds the password, stays while
// no store takes it, and goes when the player typed another in its place;
// it stays when the store was never given the password.
TEST_F(OptionsModelTest, PasswordsGoToTheStoreAndClearTextOnlyWhenItIsSafe) {
  struct Case {
    const char *name;
    SecretKeeper::Kept answer;
    std::u16string typed;
    bool clearTextStays;
  };
  const std::vector<Case> cases = {
      {"stored", SecretKeeper::Kept::Stored, u"old", false},
      {"nothing to store", SecretKeeper::Kept::NothingToStore, u"", false},
      {"no store, the same password", SecretKeeper::Kept::NotStored, u"old", true},
      {"no store, another password", SecretKeeper::Kept::NotStored, u"new", false},
      // The close ended before the store read it, and the player left the
      // field alone.
      {"never read", SecretKeeper::Kept::LeftAsItWas, u"", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(test::WriteBytes(file(), "[ServerOptions]\r\nPassword=old\r\n"));
    OptionsModel model(file());
    LauncherOptions now = model.open();
    EXPECT_EQ(now.serverPassword, u"old");
    model.startShown(now);
    now.serverPassword = c.typed;
    now.clientPassword = u"client pw";
    FakeKeeper keeper;
    keeper.answer = c.answer;
    ASSERT_TRUE(model.close(now, keeper).written);
    EXPECT_EQ(keeper.kept[u"ServerOptions"], c.typed);
    EXPECT_EQ(keeper.kept[u"ClientOptions"], u"client pw");
    const std::string after = test::ReadBytes(file());
    EXPECT_EQ(after.find("Password=old\r\n") != std::string::npos, c.clearTextStays) << after;
    EXPECT_EQ(after.find("new"), std::string::npos);
    EXPECT_EQ(after.find("client pw"), std::string::npos);
  }
}

// A game folder with a line break cannot stand in the file: it alone is
// left out and said so; everything else is written.
TEST_F(OptionsModelTest, AFolderTheFileCannotHoldIsLeftOut) {
  ASSERT_TRUE(test::WriteBytes(file(), kEveryKey));
  OptionsModel model(file());
  LauncherOptions now = model.open();
  model.startShown(now);
  now.folderPath = u"/games/two\nlines";
  now.serverName = u"written";
  FakeKeeper keeper;
  const OptionsModel::CloseResult closed = model.close(now, keeper);
  EXPECT_TRUE(closed.written);
  EXPECT_TRUE(closed.folderLeftOut);
  EXPECT_EQ(test::ReadBytes(file()), Replaced(kEveryKey, "ServerName=ferolt", "ServerName=written"));
}

} // namespace
} // namespace velkrin
