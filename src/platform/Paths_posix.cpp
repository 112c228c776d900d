#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkrin {

namespace {

bool isFolder(const std::filesystem::path &path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::filesystem::path homeFolder(const char *home) {
  std::filesystem::path homeFolder;
  if (home && home[0] != '\0') {
    homeFolder = home;
  } else {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
      homeFolder = found->pw_dir;
  }
  return homeFolder;
}

// A user's folder by the XDG base directory rules: the variable's value when
// it is an absolute path (a relative one is ignored), else the default under
// the home folder.
std::filesystem::path xdgFolder(const char *variable, const char *home, const char *fallback) {
  if (variable && variable[0] == '/')
    return variable;
  return homeFolder(home) / fallback;
}

} // namespace

LauncherFolders ChooseLauncherFolders(const std::filesystem::path &exeFolder, const char *xdgConfigHome,
                                      const char *home, const char *xdgDataHome) {
  LauncherFolders portable(exeFolder);
  if (isFolder(portable.languages))
    return portable;
  const std::filesystem::path share = exeFolder.parent_path() / "share" / kInstalledName;
  if (!isFolder(share / "Language"))
    return portable;
  LauncherFolders installed(xdgFolder(xdgConfigHome, home, ".config") / kInstalledName, share / "Language",
                            share / "fonts", true);
  installed.userLanguages = xdgFolder(xdgDataHome, home, ".local/share") / kInstalledName / "Language";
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
  if (isFolder(folder))
    return true;
  // Each missing folder from the top down.
  std::filesystem::path made;
  for (const auto &part : folder) {
    made /= part;
    if (!isFolder(made) && ::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
  }
  return isFolder(folder);
}

} // namespace velkrin
