// The game folder on Linux: folders Wine cannot give a Windows program,
// and the home folder of a typed "~/".

#include "platform/GameFolder.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velkrin {
namespace {

namespace fs = std::filesystem;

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
  const char *saved = std::getenv("HOME");
  const std::string savedHome = saved ? saved : "";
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
    ASSERT_EQ(setenv("HOME", c.home, 1), 0);
    EXPECT_EQ(GameFolderPath(c.typed).native(), c.folder);
  }
  if (saved)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

} // namespace
} // namespace velkrin
