#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkrin {

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return std::filesystem::current_path();
  return exe.parent_path();
}

namespace {

bool isFolder(const std::filesystem::path &path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// The user's configuration folder, by the XDG base directory rules: a
// relative XDG_CONFIG_HOME is ignored.
std::filesystem::path configHome(const char *xdgConfigHome, const char *home) {
  if (xdgConfigHome && xdgConfigHome[0] == '/')
    return xdgConfigHome;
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
  return homeFolder / ".config";
}

} // namespace

LauncherFolders ChooseLauncherFolders(const std::filesystem::path &exeFolder, const char *xdgConfigHome,
                                      const char *home) {
  const LauncherFolders portable(exeFolder);
  if (isFolder(portable.languages))
    return portable;
  const std::filesystem::path share = exeFolder.parent_path() / "share" / kInstalledName;
  if (!isFolder(share / "Language"))
    return portable;
  return LauncherFolders(configHome(xdgConfigHome, home) / kInstalledName, share / "Language", share / "fonts", true);
}

LauncherFolders FindLauncherFolders(const std::filesystem::path &exeFolder) {
  return ChooseLauncherFolders(exeFolder, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool MakeSettingsFolder(const LauncherFolders &folders) {
  if (!folders.installed || isFolder(folders.settings))
    return true;
  // Each missing folder from the top down, private to the user as the XDG
  // rules ask.
  std::filesystem::path made;
  for (const auto &part : folders.settings) {
    made /= part;
    if (!isFolder(made) && ::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
  }
  return isFolder(folders.settings);
}

} // namespace velkrin
