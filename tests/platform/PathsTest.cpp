/*
 * Checks where the launcher looks for its settings, languages and fonts, and how the settings
 * folder is made. ChooseLauncherFolders gets the executable's folder, the home folder and the XDG
 * values as arguments, so these tests leave the environment alone. MakeSettingsFolder then acts on
 * a LauncherFolders value, here built by hand. Folders are made under a temporary root, and the
 * home folder from the user database is only compared by name.
 */
#include "platform/Paths.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velkrin {
namespace {

namespace fs = std::filesystem;

// A prefix with the folders an install or a portable copy would have.
class LauncherFoldersTest : public ::testing::Test {
protected:
  // Must stay declared before root_, which is initialised from it.
  test::TemporaryFolder folder_{"velkrin-paths"};
  const fs::path &root_ = folder_.path();
};

TEST_F(LauncherFoldersTest, PortableFolderOrInstalledLayout) {
  const fs::path home = root_ / "home";
  const fs::path bin = root_ / "usr/bin";
  const fs::path share = root_ / "usr/share/velkrin-launcher";
  const fs::path config = home / ".config/velkrin-launcher";
  struct Case {
    const char *name;
    bool languageBesideExe;
    bool languageInShare;
    const char *xdgConfigHome;
    const char *xdgDataHome;
    bool installed;
    fs::path settings;
    fs::path userLanguages;
  };
  // These strings must outlive the table, which keeps only their c_str() pointers.
  const std::string xdg = (root_ / "xdg").string();
  const std::string data = (root_ / "data").string();
  const fs::path userLanguages = home / ".local/share/velkrin-launcher/Language";
  const Case cases[] = {
      {"installed, default folders", false, true, nullptr, nullptr, true, config, userLanguages},
      {"installed, XDG_CONFIG_HOME and XDG_DATA_HOME", false, true, xdg.c_str(), data.c_str(), true,
       root_ / "xdg/velkrin-launcher", root_ / "data/velkrin-launcher/Language"},
      {"installed, empty XDG variables", false, true, "", "", true, config, userLanguages},
      {"installed, relative XDG variables are ignored", false, true, "xdg", "data", true, config, userLanguages},
      {"portable: Language beside the executable", true, false, xdg.c_str(), data.c_str(), false, bin, {}},
      {"portable wins over an install around it", true, true, xdg.c_str(), data.c_str(), false, bin, {}},
      {"neither: as a portable folder, as before", false, false, xdg.c_str(), data.c_str(), false, bin, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Cases share one tree, so a Language folder left by an earlier case would change the layout
    // the next one finds; the "neither" case needs both gone.
    fs::remove_all(root_ / "usr");
    fs::create_directories(bin);
    if (c.languageBesideExe)
      fs::create_directories(bin / "Language");
    if (c.languageInShare)
      fs::create_directories(share / "Language");
    const LauncherFolders folders = ChooseLauncherFolders(bin, c.xdgConfigHome, home.c_str(), c.xdgDataHome);
    EXPECT_EQ(folders.installed, c.installed);
    EXPECT_EQ(folders.settings, c.settings);
    EXPECT_EQ(folders.userLanguages, c.userLanguages);
    EXPECT_EQ(folders.languages, c.installed ? share / "Language" : bin / "Language");
    // No case makes a fonts folder: the Language folders alone decide, and fonts follow the same
    // choice.
    EXPECT_EQ(folders.fonts, c.installed ? share / "fonts" : bin / "fonts");
  }
}

TEST_F(LauncherFoldersTest, WithoutHomeTheUsersOwnHomeFolderIsUsed) {
  fs::create_directories(root_ / "usr/bin");
  fs::create_directories(root_ / "usr/share/velkrin-launcher/Language");
  // The expected home comes from the user database, since a null or empty home argument must both
  // lead there.
  const passwd *user = getpwuid(getuid());
  ASSERT_TRUE(user && user->pw_dir);
  for (const char *home : {static_cast<const char *>(nullptr), ""}) {
    const LauncherFolders folders = ChooseLauncherFolders(root_ / "usr/bin", nullptr, home);
    EXPECT_EQ(folders.settings, fs::path(user->pw_dir) / ".config/velkrin-launcher");
  }
}

TEST_F(LauncherFoldersTest, TheInstalledSettingsFolderIsMadePrivateAndAPortableOneLeftAlone) {
  const LauncherFolders installed(root_ / "home/.config/velkrin-launcher", root_ / "Language", root_ / "fonts", true);
  ASSERT_TRUE(MakeSettingsFolder(installed));
  // The parents made on the way must be private too, not just the last folder; the mask drops the
  // file type bits from the mode.
  for (const fs::path &made : {root_ / "home", root_ / "home/.config", root_ / "home/.config/velkrin-launcher"}) {
    struct stat info {};
    ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  EXPECT_TRUE(MakeSettingsFolder(installed)); // already there

  // Built from one folder, the value counts as portable: the call succeeds without making
  // anything.
  EXPECT_TRUE(MakeSettingsFolder(LauncherFolders(root_ / "portable")));
  EXPECT_FALSE(fs::exists(root_ / "portable"));

  // A file where the folder should be: reported, not replaced.
  std::ofstream(root_ / "blocked") << "";
  EXPECT_FALSE(MakeSettingsFolder(LauncherFolders(root_ / "blocked/velkrin-launcher", root_, root_, true)));
}

} // namespace
} // namespace velkrin
