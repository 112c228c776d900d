// The game folder on Linux: folders Wine cannot give a Windows program,
// the home folder of a typed "~/", and a drive letter taken as Wine takes
// it.

#include "platform/GameFolder.h"

#include "support/ScopedVariable.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace velkrin {
namespace {

namespace fs = std::filesystem;

using test::ScopedVariable;

// Folders Wine cannot give a Windows program: refused when they are there
// (a folder that is not there fails to start on its own).
class GameFolderOnLinux : public test::TemporaryFolderTest {};

TEST_F(GameFolderOnLinux, AFolderWindowsCannotNameIsRefused) {
  struct Case {
    const char *path;
    GameFolderFault fault;
  };
  for (const Case &c : {Case{"Velkrin", GameFolderFault::None}, Case{"My Games/Velkrin", GameFolderFault::None},
                        Case{"a:b", GameFolderFault::NameWindowsCannotHold},
                        Case{"games./Velkrin", GameFolderFault::NameWindowsCannotHold},
                        Case{"Velkrin ", GameFolderFault::NameWindowsCannotHold},
                        Case{"two\nlines", GameFolderFault::NameWindowsCannotHold},
                        Case{"what?", GameFolderFault::NameWindowsCannotHold}}) {
    SCOPED_TRACE(c.path);
    const fs::path game = folder() / c.path;
    fs::create_directories(game);
    EXPECT_EQ(CheckGameFolder(game), c.fault);
    EXPECT_EQ(CheckGameFolder(game / ""), c.fault);
  }
  EXPECT_EQ(CheckGameFolder(folder() / "not there:yet"), GameFolderFault::None);
  EXPECT_EQ(CheckGameFolder("C:\\games\\Velkrin"), GameFolderFault::None);

  // A link with a good name to a folder with a bad one: the game's working
  // folder is where the link leads.
  fs::create_symlink(folder() / "a:b", folder() / "link");
  EXPECT_EQ(CheckGameFolder(folder() / "link"), GameFolderFault::NameWindowsCannotHold);
}

// A leading "~/" is the home folder, as a file dialog takes it; nothing
// else is.
TEST(GameFolderPathOnLinux, ALeadingTildeSlashIsTheHomeFolder) {
  const ScopedVariable noPrefix("WINEPREFIX", nullptr); // the home folder has no .wine
  struct Case {
    const char *home;
    const char *typed;
    const char *folder;
  };
  for (const Case &c : {
           Case{"/home/player", "~/game", "/home/player/game"},
           Case{"/home/player", "~/Téléchargements/Velkrin", "/home/player/Téléchargements/Velkrin"},
           Case{"/home/player/", "~/game", "/home/player/game"},
           Case{"/home/player", "~/", "/home/player/"},
           Case{"/home/player", "~//game", "/home/player//game"},
           Case{"/home/player", "~", "~"},
           Case{"/home/player", "~player/game", "~player/game"},
           Case{"/home/player", "~game", "~game"},
           Case{"/home/player", " ~/game", " ~/game"},
           Case{"/home/player", "games/~/Velkrin", "games/~/Velkrin"},
           Case{"/home/player", "/opt/~/Velkrin", "/opt/~/Velkrin"},
           Case{"/home/player", "C:\\games\\Velkrin", "C:\\games\\Velkrin"},
       }) {
    SCOPED_TRACE(c.typed);
    const ScopedVariable home("HOME", c.home);
    EXPECT_EQ(GameFolderPath(c.typed).native(), c.folder);
    EXPECT_EQ(GameFolderForBatch(c.typed).native(), c.folder);
  }
}

// A Wine prefix laid out as Wine lays it out: drive C: is a link to
// drive_c in its dosdevices folder, D: one to a folder elsewhere, Z: the
// root. The game lies in drive_c with its own mix of cases.
class WineDriveFolder : public test::TemporaryFolderTest {
protected:
  void SetUp() override {
    test::TemporaryFolderTest::SetUp();
    prefix_ = folder() / "prefix";
    fs::create_directories(prefix_ / "dosdevices");
    fs::create_directories(prefix_ / "drive_c/Games/Velkrin/Bin");
    fs::create_directories(prefix_ / "drive_c/Игры/Велкрин");
    fs::create_directories(folder() / "disc/SETUP");
    fs::create_directory_symlink("../drive_c", prefix_ / "dosdevices/c:");
    fs::create_directory_symlink(folder() / "disc", prefix_ / "dosdevices/d:");
    fs::create_directory_symlink("/", prefix_ / "dosdevices/z:");
    drive_c_ = fs::canonical(prefix_ / "drive_c");
  }
  fs::path prefix_;
  fs::path drive_c_;
};

TEST_F(WineDriveFolder, IsFoundInThePrefixThroughItsDrivesIgnoringCase) {
  const ScopedVariable prefix("WINEPREFIX", prefix_.c_str());
  const fs::path disc = fs::canonical(folder() / "disc");
  struct Case {
    std::string typed;
    fs::path folder;
  };
  for (const Case &c : {
           Case{"C:\\Games\\Velkrin", drive_c_ / "Games/Velkrin"},
           Case{"C:\\games\\velkrin", drive_c_ / "Games/Velkrin"},
           Case{"c:/GAMES/VELKRIN/bin/", drive_c_ / "Games/Velkrin/Bin"},
           Case{"C:\\\\Games\\.\\Velkrin\\Bin\\..", drive_c_ / "Games/Velkrin"},
           Case{"C:\\..\\Games\\Velkrin", drive_c_ / "Games/Velkrin"},
           // Letters beyond ASCII are matched as Wine matches them.
           Case{"C:\\ИГРЫ\\велкрин", drive_c_ / "Игры/Велкрин"},
           // From the first name that is not there on, the rest is kept as
           // typed (a folder the unpack may make).
           Case{"C:\\games\\Velkrin2\\BIN", drive_c_ / "Games/Velkrin2/BIN"},
           Case{"C:\\", drive_c_},
           Case{"d:\\setup", disc / "SETUP"},
           Case{"Z:\\", fs::path("/")},
       }) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(GameFolderPath(c.typed), c.folder);
  }
  // A name there as typed is taken as typed, even beside one that differs
  // only in case.
  fs::create_directories(drive_c_ / "Games/velkrin");
  EXPECT_EQ(GameFolderPath("C:\\Games\\velkrin"), drive_c_ / "Games/velkrin");
  EXPECT_EQ(GameFolderPath("C:\\Games\\Velkrin"), drive_c_ / "Games/Velkrin");
  // What names no drive of the prefix stays as typed.
  for (const char *typed : {"E:\\Games\\Velkrin", "C:Games", "C:", "1:\\Games", "\\\\server\\Games"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(GameFolderPath(typed).native(), typed);
  }
  // Unpack.bat names it as typed: Wine's command interpreter reads the drive
  // letter itself.
  EXPECT_EQ(GameFolderForBatch("c:/GAMES/velkrin").native(), "c:/GAMES/velkrin");
  // The folder found is one Wine can give the game.
  EXPECT_EQ(CheckGameFolder(GameFolderPath("C:\\games\\velkrin")), GameFolderFault::None);
}

TEST_F(WineDriveFolder, ThePrefixIsWinePrefixElseDotWineInTheHomeFolder) {
  fs::create_directories(folder() / "home");
  fs::rename(prefix_, folder() / "home/.wine");
  const fs::path drive_c = fs::canonical(folder() / "home/.wine/drive_c");
  const ScopedVariable home("HOME", (folder() / "home").c_str());
  for (const char *unset : {static_cast<const char *>(nullptr), ""}) {
    const ScopedVariable prefix("WINEPREFIX", unset);
    EXPECT_EQ(GameFolderPath("C:\\games\\velkrin"), drive_c / "Games/Velkrin");
  }
  // A prefix without that drive, or one Wine refuses (not absolute): the
  // text is left as it is.
  fs::create_directories(folder() / "empty prefix/dosdevices");
  for (const fs::path &other : {folder() / "empty prefix", fs::path("home/.wine")}) {
    const ScopedVariable prefix("WINEPREFIX", other.c_str());
    EXPECT_EQ(GameFolderPath("C:\\games\\velkrin").native(), "C:\\games\\velkrin");
  }
}

} // namespace
} // namespace velkrin
