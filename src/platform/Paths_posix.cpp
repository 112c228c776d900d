/*
 * Decides from the folders on disk whether the launcher is portable or installed, and builds its
 * settings, language and font paths to match. FindLauncherFolders reads the environment and hands
 * the values to ChooseLauncherFolders. Choosing creates nothing; MakeSettingsFolder does that
 * separately, and only for an installed layout.
 */
#include "platform/Paths.h"

#include "platform/HomeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkrin {

namespace {

bool IsFolder(const std::filesystem::path &path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// A user's folder by the XDG base directory rules: the variable's value when
// it is an absolute path (a relative one is ignored), else the default under
// the home folder.
std::filesystem::path XdgFolder(const char *variable, const char *home, const char *fallback) {
  if (variable && variable[0] == '/')
    return variable;
  return HomeFolder(home) / fallback;
}

} // namespace

std::filesystem::path HomeFolder(const char *home) {
  if (home && home[0] != '\0')
    return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd *found = nullptr;
  // The call can return 0 and still leave found null when the user has no entry. pw_dir points
  // into buffer, so it has to be copied into the returned path before buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

LauncherFolders ChooseLauncherFolders(const std::filesystem::path &exeFolder, const char *xdgConfigHome,
                                      const char *home, const char *xdgDataHome) {
  LauncherFolders portable(exeFolder);
  if (IsFolder(portable.languages))
    return portable;
  // With the executable in /usr/bin, parent_path() gives /usr and share becomes
  // /usr/share/velkrin-launcher.
  const std::filesystem::path share = exeFolder.parent_path() / "share" / kInstalledName;
  if (!IsFolder(share / "Language"))
    return portable;
  LauncherFolders installed(XdgFolder(xdgConfigHome, home, ".config") / kInstalledName, share / "Language",
                            share / "fonts", true);
  installed.userLanguages = XdgFolder(xdgDataHome, home, ".local/share") / kInstalledName / "Language";
  return installed;
}

LauncherFolders FindLauncherFolders(const std::filesystem::path &exeFolder) {
  return ChooseLauncherFolders(exeFolder, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"),
                               std::getenv("XDG_DATA_HOME"));
}

bool MakeSettingsFolder(const LauncherFolders &folders) {
  return !folders.installed || MakePrivateFolder(folders.settings);
}

bool MakePrivateFolder(const std::filesystem::path &folder) {
  if (IsFolder(folder))
    return true;
  // Each missing folder from the top down.
  std::filesystem::path made;
  for (const auto &part : folder) {
    made /= part;
    // EEXIST is let through because another process may make the folder between the check and
    // mkdir. A plain file of that name gives EEXIST too, which the IsFolder at the end turns into
    // false.
    if (!IsFolder(made) && ::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
  }
  return IsFolder(folder);
}

} // namespace velkrin
